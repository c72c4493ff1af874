// The game log's file: lines are appended across runs, and a full file is kept
// as the one before while a new one begins, so the log never grows past twice
// its cap.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LogFile, AFullLogIsKeptAsTheOneBeforeAndANewOneBegins) {
    const test_support::TempFolder folder("trainsim-log");
    const std::string path = folder.File("game.log");
    std::ofstream(path) << "[info] from an earlier run\n";
    const std::size_t cap = 2000;
    {
        // The logger lives in its own block so that it is gone before the files are measured and
        // read back.
        engine::Logger log;
        log.SetConsoleEnabled(false);
        ASSERT_TRUE(log.OpenFile(path, cap));
        // About 7900 bytes in all, nearly four times the cap, so the log rolls over several times.
        // The line from the earlier run and the first numbered lines are dropped on the way.
        for (int i = 0; i < 500; ++i) log.Write(engine::LogLevel::Info, "line " + std::to_string(i));
    }
    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_FALSE(fs::exists(path + ".2"));
    EXPECT_LE(fs::file_size(path), cap);
    EXPECT_LE(fs::file_size(path + ".1"), cap + 40);
    std::vector<std::string> lines = Lines(path + ".1");
    const std::vector<std::string> newer = Lines(path);
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back(), "[info] line 499");
    // Older lines first, then the newer ones, so the numbers must run on across the join between
    // the two files.
    lines.insert(lines.end(), newer.begin(), newer.end());
    for (size_t i = 1; i < lines.size(); ++i) {
        // "[info] line " is 12 characters long, so the number starts at index 12. Both files must
        // hold numbered lines alone, since stoi throws on other text.
        EXPECT_EQ(std::stoi(lines[i].substr(12)), std::stoi(lines[i - 1].substr(12)) + 1) << "no line lost between the two";
    }
}

TEST(LogFile, AFileAlreadyFullAtTheStartIsMovedAsideFirst) {
    const test_support::TempFolder folder("trainsim-log");
    const std::string path = folder.File("game.log");
    std::ofstream(path) << std::string(5000, 'x') << "\n";
    engine::Logger log;
    log.SetConsoleEnabled(false);
    // The file holds 5001 bytes, already past the cap of 4096, so opening it must move it aside
    // before the first line is written.
    ASSERT_TRUE(log.OpenFile(path, 4096));
    log.Write(engine::LogLevel::Warning, "fresh");
    EXPECT_EQ(Lines(path), std::vector<std::string>{"[warning] fresh"});
    // The old content is kept whole, 5000 characters and the line break, although it is larger
    // than the cap.
    EXPECT_EQ(fs::file_size(path + ".1"), 5001u);
}

}  // namespace
