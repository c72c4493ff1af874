/*
 * Guards a profile folder with an exclusive flock on a file inside it. The open descriptor carries
 * the lock, so the returned object owns it and closing it lets the lock go. When no object comes
 * back, the result tells a lock held elsewhere from a failure.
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

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::string& folder, Result& result) {
    const std::string path = (std::filesystem::path(folder) / "trainsim.lock").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogWarning("profile lock " + path + " cannot be made (" + std::strerror(errno) + "); not guarding the profile");
        result = Result::Unavailable;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno, which both the test and the log message
        // below need.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            result = Result::HeldByAnother;
            return nullptr;
        }
        LogWarning("profile lock " + path + " cannot be taken (" + std::strerror(why) + "); not guarding the profile");
        result = Result::Unavailable;
        return nullptr;
    }
    result = Result::Taken;
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
