// One game at a time on a profile: a lock file that may only be read still keeps
// a second game off, and a lock that cannot be had at all is said so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/ProfileLock.h"
#include "support/TempFolder.h"

using engine::ProfileLock;
namespace fs = std::filesystem;

namespace {

/// A game's process taking the lock of `folder` as a user the file's modes
/// apply to; reports the result on `report` and holds the lock until killed.
pid_t TakeInAnotherProcess(const std::string& folder, int report) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        engine::GetLogger().SetConsoleEnabled(false);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ProfileLock::Result result = ProfileLock::Result::Unavailable;
        const auto lock = ProfileLock::Acquire(folder, result);
        const char said = result == ProfileLock::Result::Taken           ? 't'
                          : result == ProfileLock::Result::HeldByAnother ? 'h'
                                                                         : 'u';
        (void)!::write(report, &said, 1);
        ::pause();
        ::_exit(0);
    }
    return pid;
}

TEST(ProfileLockTest, ALockFileThatMayOnlyBeReadStillKeepsASecondGameOff) {
    test_support::TempFolder folder;
    const std::string lockFile = folder.File("trainsim.lock");
    std::ofstream(lockFile).close();
    fs::permissions(lockFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t first = TakeInAnotherProcess(folder.Path().string(), report[1]);
    char said = 0;
    ASSERT_EQ(::read(report[0], &said, 1), 1);
    EXPECT_EQ(said, 't') << "the first game takes the lock";
    const pid_t second = TakeInAnotherProcess(folder.Path().string(), report[1]);
    ASSERT_EQ(::read(report[0], &said, 1), 1);
    EXPECT_EQ(said, 'h') << "the second game finds it held";
    for (const pid_t pid : {first, second}) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

TEST(ProfileLockTest, ALockThatCannotBeHadIsUnavailableWithTheReason) {
    test_support::TempFolder folder;
    fs::create_symlink(folder.Path() / "gone" / "trainsim.lock", folder.Path() / "trainsim.lock");
    ProfileLock::Result result = ProfileLock::Result::Taken;
    std::string why;
    const auto lock = ProfileLock::Acquire(folder.Path().string(), result, &why);
    EXPECT_EQ(lock, nullptr);
    EXPECT_EQ(result, ProfileLock::Result::Unavailable);
    EXPECT_NE(why.find("trainsim.lock cannot be opened"), std::string::npos) << why;
}

}  // namespace
