/*
 * Checks that analytics events end up as JSON lines in a log file, that the file is rotated by
 * size, and that a log which cannot be opened drops events quietly. The file tests share a fixture
 * that gives each test its own temporary folder; they write through a logger whose clock is a
 * lambda, then read the file back as lines and parse them. The last test goes through the engine's
 * service registry instead, first with nothing registered and then with a recording service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsLog : public ::testing::Test {
protected:
    AnalyticsLog() {
        dir_ = fs::temp_directory_path() / ("trainsim-analytics-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a killed run with the same process id would add old lines to the
        // counts, so it is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~AnalyticsLog() override { fs::remove_all(dir_); }

    std::vector<std::string> Lines(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> out;
        // The newline that ends the last event gives no extra empty entry, so the size is the
        // number of events; a file that cannot be opened gives an empty list.
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    fs::path dir_;
};

TEST_F(AnalyticsLog, EachEventIsOneJsonLineAppendedInOrder) {
    const fs::path file = dir_ / "analytics.jsonl";
    {
        std::ofstream earlier(file);
        earlier << R"({"name":"2dlevel1","time":"2026-12-23T10:00:00","level":1})" << '\n';
    }
    int tick = 0;
    // The clock counts its own calls, so the times 00 and 01 expected below also prove that it is
    // asked exactly once per event.
    engine::FileAnalytics log(file.string(), [&] { return "2026-12-24T09:00:0" + std::to_string(tick++); });
    log.CustomEvent("2dlevel3", 3);
    log.CustomEvent("odd \"name\"\n", 0);

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u) << "the earlier run's event is kept, each new event adds one line";
    const auto first = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["name"], "2dlevel3");
    EXPECT_EQ(first["time"], "2026-12-24T09:00:00");
    EXPECT_EQ(first["level"], 3);
    const auto second = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(second["name"], "odd \"name\"\n") << "quotes and newlines are escaped, not breaking the line";
    EXPECT_EQ(second["time"], "2026-12-24T09:00:01");
    EXPECT_EQ(second["level"], 0);
}

TEST_F(AnalyticsLog, AFullLogIsKeptAsTheOneBeforeAndANewOneBegins) {
    const fs::path file = dir_ / "analytics.jsonl";
    const std::size_t cap = 1000;
    engine::FileAnalytics log(file.string(), [] { return "2026-12-24T09:00:00"; }, cap);
    const int events = 100;  // about 60 bytes each: several files' worth
    for (int i = 0; i < events; ++i) log.CustomEvent("2dlevel", i);
    ASSERT_TRUE(fs::exists(fs::path(file.string() + ".1")));
    // The 100 bytes of slack leave room for one line of about 60 bytes to cross the cap.
    EXPECT_LT(fs::file_size(file), cap + 100);
    EXPECT_LT(fs::file_size(file.string() + ".1"), cap + 100);
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".2"))) << "one older file, no more";
    // The newest events are in the file, the ones just before them in the kept one, in order.
    std::vector<std::string> lines = Lines(file.string() + ".1");
    const std::vector<std::string> newer = Lines(file);
    lines.insert(lines.end(), newer.begin(), newer.end());
    ASSERT_GE(lines.size(), 16u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // With n lines left over both files, line i must hold level 100 - n + i: 20 lines would be
        // levels 80 to 99. A gap or a swap at the change of files breaks this.
        EXPECT_EQ(nlohmann::json::parse(lines[i])["level"], events - static_cast<int>(lines.size()) + static_cast<int>(i));
    }
}

TEST_F(AnalyticsLog, AnUnwritableLogDropsEventsWithoutFailing) {
    engine::FileAnalytics log((dir_ / "missing-folder" / "analytics.jsonl").string(), [] { return "t"; });
    log.CustomEvent("2dlevel1", 1);
    log.CustomEvent("2dlevel2", 2);
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

TEST(AnalyticsLine, InvalidBytesAreReplacedSoTheLineStaysJson) {
    // The byte 0xff never occurs in valid UTF-8, and the parser below would throw if it were
    // written as it is.
    const std::string line = engine::FileAnalytics::EventLine(std::string("bad\xff"), "t", 5);
    const auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["level"], 5);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(AnalyticsService, OfGivesTheRegisteredServiceOrANullForm) {
    engine::Engine engine;
    engine::Analytics& none = engine::Analytics::Of(engine);
    none.CustomEvent("2dlevel1", 1);  // dropped, nothing to read back
    EXPECT_NE(dynamic_cast<engine::NullAnalytics*>(&none), nullptr);

    auto recording = std::make_shared<engine::RecordingAnalytics>();
    // Registered under the interface type, which is what the lookup asks for; the test keeps its
    // own pointer to read the events back.
    engine.GetServices().Set<engine::Analytics>(recording);
    engine::Analytics::Of(engine).CustomEvent("2dlevel2", 2);
    engine::Analytics::Of(engine).CustomEvent("2dlevel2", 2);
    engine::Analytics::Of(engine).CustomEvent("2dlevel4", 4);
    EXPECT_EQ(recording->Count("2dlevel2"), 2);
    ASSERT_EQ(recording->Events().size(), 3u);
    EXPECT_EQ(recording->Events()[2], (engine::RecordingAnalytics::Event{"2dlevel4", 4}));
}

}  // namespace
