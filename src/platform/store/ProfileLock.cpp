/*
 * Takes an exclusive flock on a file in the profile folder without waiting for it. The returned
 * object owns the open descriptor, and the lock lasts as long as that object. Acquire returns null
 * for every result but Taken.
 */
#include "platform/store/ProfileLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::string& folder, Result& result, std::string* why) {
    const std::string path = (std::filesystem::path(folder) / "trainsim.lock").string();
    auto unavailable = [&](const char* step, int error) {
        const std::string reason = "the profile lock " + path + " cannot be " + step + " (" + std::strerror(error) + ")";
        LogWarning(reason);
        if (why) *why = reason;
        result = Result::Unavailable;
        return nullptr;
    };
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would
    // hold the lock on.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file this user may only read locks as well: the lock is the file's, not its contents'.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return unavailable("opened", errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // This outcome is neither logged nor explained in why; the caller has only result.
        if (error == EWOULDBLOCK) {
            result = Result::HeldByAnother;
            return nullptr;
        }
        return unavailable("taken", error);
    }
    result = Result::Taken;
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    // Closing the descriptor releases the lock; the file itself stays.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
