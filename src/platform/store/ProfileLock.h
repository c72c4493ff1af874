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

    /// Tries to take the lock of `folder`. Unavailable (the lock file cannot be
    /// made, as in a read-only folder) is logged and lets the run go on: the store
    /// then never writes there anyway.
    static std::unique_ptr<ProfileLock> Acquire(const std::string& folder, Result& result);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
