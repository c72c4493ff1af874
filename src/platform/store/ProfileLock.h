#pragma once
// One game at a time on a profile folder: the first run takes the lock (the file
// "trainsim.lock" in the folder, held until the process ends, however it ends),
// and a second run on the same folder learns that it is taken and stops before it
// opens the save, so two copies of the game never overwrite each other's progress.

#include <memory>
#include <string>

namespace engine {

class ProfileLock {
public:
    enum class Result { Taken, HeldByAnother, Unavailable };

    /// Tries to take the lock of `folder`. A lock file this user may only read
    /// is locked all the same. Unavailable (no lock file can be opened or made,
    /// or the lock cannot be taken for another reason than another game holding
    /// it) is logged and `why` says why: the game then does not start, since it
    /// could not keep a second game off the save.
    static std::unique_ptr<ProfileLock> Acquire(const std::string& folder, Result& result, std::string* why = nullptr);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
