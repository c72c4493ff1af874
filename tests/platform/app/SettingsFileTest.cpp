// Reading the settings file: every key with a value of its type, of a wrong type
// and out of range; an unknown key; files that are not settings at all.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/SettingsFile.h"
#include "support/TempFolder.h"

namespace {

using engine::Settings;

struct KeyCase {
    const char* key;
    const char* good;                          ///< a value of the right type
    std::function<bool(const Settings&)> took;  ///< the good value arrived
    std::vector<const char*> refused;          ///< wrong types and values out of range
};

// The value is pasted in as raw JSON, so a string must bring its own quotes: One("game_id", "7")
// gives {"game_id": 7}, a number.
std::string One(const char* key, const char* value) { return std::string("{\"") + key + "\": " + value + "}"; }

TEST(SettingsFile, EveryKeyTakesItsTypeAndRefusesOthers) {
    // The large numbers for game_id lie one above and one below what a 32-bit int holds, and at
    // the top of the unsigned 64-bit range. They must be refused, not wrapped round to some other
    // id. A new settings key needs a row here to be covered.
    const std::vector<KeyCase> cases = {
        {"config_host", R"("config.example:8080")", [](const Settings& s) { return s.config_host == "config.example:8080"; },
         {"5", "true", "null", "[]"}},
        {"counter_host", R"("count.example")", [](const Settings& s) { return s.counter_host == "count.example"; },
         {"{}", "1.5"}},
        {"tls_ca_file", R"("/etc/ssl/extra.pem")", [](const Settings& s) { return s.tls_ca_file == "/etc/ssl/extra.pem"; },
         {"false"}},
        {"store_page_url", R"("https://example.org/store")",
         [](const Settings& s) { return s.store_page_url == "https://example.org/store"; }, {"0"}},
        {"channel_url", R"("https://example.org/channel")",
         [](const Settings& s) { return s.channel_url == "https://example.org/channel"; }, {"[\"a\"]"}},
        {"ads_app_key", R"("0badf00d")", [](const Settings& s) { return s.ads_app_key == "0badf00d"; }, {"12345678"}},
        {"game_id", "7", [](const Settings& s) { return s.game_id == 7; },
         {R"("7")", "7.5", "true", "2147483648", "-2147483649", "18446744073709551615"}},
        {"is_portrait", "true", [](const Settings& s) { return s.is_portrait; }, {"1", R"("true")", "null"}},
        {"house_ads_seconds", "2.5", [](const Settings& s) { return s.house_ads_seconds == 2.5; },
         {R"("5")", "false", "-1", "-0.001"}},
    };
    const Settings defaults;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        Settings s;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(engine::ParseSettings(One(c.key, c.good), s, error, warnings)) << error;
        EXPECT_TRUE(c.took(s));
        EXPECT_TRUE(warnings.empty());
        for (const char* bad : c.refused) {
            SCOPED_TRACE(bad);
            Settings kept;
            // 42 differs from the default 5, so a parser that reset the settings on failure would
            // be caught as well as one that wrote the bad value.
            kept.game_id = 42;  // whatever was read before stays
            error.clear();
            EXPECT_FALSE(engine::ParseSettings(One(c.key, bad), kept, error, warnings));
            // The error must name the key in quotes, so that whoever edits the file can find the
            // entry.
            EXPECT_NE(error.find(std::string("'") + c.key + "'"), std::string::npos) << error;
            EXPECT_EQ(kept.game_id, 42);
            EXPECT_EQ(kept.ads_app_key, defaults.ads_app_key);
        }
    }
    // A whole number is a number of seconds too; the largest whole game id is taken.
    Settings s;
    std::string error;
    std::vector<std::string> warnings;
    // 3 is written without a decimal point yet fills a floating-point setting, and 2147483647 is
    // the largest value an int holds.
    EXPECT_TRUE(engine::ParseSettings(R"({"house_ads_seconds": 3, "game_id": 2147483647})", s, error, warnings));
    EXPECT_EQ(s.house_ads_seconds, 3.0);
    EXPECT_EQ(s.game_id, 2147483647);
}

TEST(SettingsFile, EachKeyKeepsToItsRange) {
    struct Case {
        std::string json;
        const char* reason;  ///< in the error, besides the key's name
    };
    // Both values are well-formed apart from their length, so only the length limits of 2048 and
    // 256 can refuse them.
    const std::string longLink = "\"https://example.org/" + std::string(3000, 'a') + "\"";
    const std::string longKey = "\"" + std::string(300, 'k') + "\"";
    // The javascript row needs the raw string delimiter x because its text contains a parenthesis
    // followed by a quote, which would end a plain raw string early. In the last row the backslash
    // and n are a JSON escape, so the line break exists only after decoding and the check has to
    // look at the decoded value.
    const std::vector<Case> cases = {
        {R"({"house_ads_seconds": 3e9})", "out of range (0 to 60)"},
        {R"({"house_ads_seconds": 61})", "out of range"},
        {R"({"game_id": -1})", "out of range (0 to 2147483647)"},
        {R"({"config_host": "a host"})", "host[:port]"},
        {R"({"config_host": "example.org/zelkor"})", "host[:port]"},
        {R"({"config_host": "example.org:0"})", "port 1 to 65535"},
        {R"({"config_host": "example.org:99999"})", "host[:port]"},
        {R"({"counter_host": "example.org:"})", "host[:port]"},
        {R"x({"store_page_url": "javascript:alert(1)"})x", "http or https"},
        {R"({"channel_url": "https://exa mple.org"})", "without spaces"},
        {R"({"store_page_url": )" + longLink + "}", "at most 2048"},
        {R"({"ads_app_key": )" + longKey + "}", "at most 256"},
        {R"({"ads_app_key": "a\nb"})", "control characters"},
    };
    for (const Case& c : cases) {
        // Cut short because two of the rows carry hundreds or thousands of repeated letters.
        SCOPED_TRACE(c.json.substr(0, 60));
        Settings s;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(engine::ParseSettings(c.json, s, error, warnings));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The 3000-letter link would break this limit if the message quoted the whole value.
        EXPECT_LT(error.size(), 200u) << "quotes at most 80 characters";
        EXPECT_EQ(s.house_ads_seconds, Settings().house_ads_seconds);
    }
    // Accepted values at the edges: 0 and 60 both belong to the range, a port is optional, and an
    // IPv6 address goes in brackets so that its colons are not mistaken for the one before the
    // port.
    for (const char* good : {R"({"config_host": "127.0.0.1:8443"})", R"({"config_host": "[::1]:8443"})",
                             R"({"counter_host": "count-1.example.org"})", R"({"house_ads_seconds": 60})",
                             R"({"house_ads_seconds": 0})", R"({"store_page_url": "http://example.org/a?b=c"})"}) {
        Settings s;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_TRUE(engine::ParseSettings(good, s, error, warnings)) << good << ": " << error;
    }
}

TEST(SettingsFile, ASyntaxErrorNamesItsLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        // Where the reading stopped: just after the bad word.
        {"{\n  \"game_id\": 5,\n  \"is_portrait\": tru\n}", "line 3, column 21"},
        {"{\"game_id\": 5 \"x\": 1}", "line 1, column 17"},
        {"{\n\n", "line 3, column 1"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(engine::ParseSettings(c.text, s, error, warnings));
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    }
}

TEST(SettingsFile, OneBadKeyLeavesEveryValueAsItWas) {
    Settings s;
    std::string error;
    std::vector<std::string> warnings;
    // The host is valid and comes before the bad id, yet it must not be kept: values are taken
    // over all together or not at all.
    EXPECT_FALSE(engine::ParseSettings(R"({"config_host": "a.example", "game_id": "x"})", s, error, warnings));
    EXPECT_EQ(s.config_host, "");
    // 5 is the default id, untouched by the failed read.
    EXPECT_EQ(s.game_id, 5);
}

TEST(SettingsFile, AnUnknownKeyIsAWarningAndTheRestIsRead) {
    Settings s;
    std::string error;
    std::vector<std::string> warnings;
    // A misspelled key does not make the read fail; it is quoted in a warning, so the typo can
    // still be noticed.
    ASSERT_TRUE(engine::ParseSettings(R"({"gmae_id": 9, "game_id": 8})", s, error, warnings)) << error;
    EXPECT_EQ(s.game_id, 8);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'gmae_id'"), std::string::npos) << warnings[0];
}

TEST(SettingsFile, FilesThatAreNotSettingsAreErrorsNamingTheFile) {
    const test_support::TempFolder folder("trainsim-settings");
    struct Case {
        const char* text;
        const char* reason;
    };
    // Two kinds of failure are told apart: text that does not parse, and valid JSON whose
    // outermost value is not an object. The numbers 3e892 and 1e400 are too large for a double,
    // whose limit is about 1.8e308, so they fail while parsing and never reach the range check.
    const Case cases[] = {
        {R"({"game_id": 5,)", "not valid JSON"},
        {"", "not valid JSON"},
        {"game_id = 5", "not valid JSON"},
        {R"([{"game_id": 5}])", "must be a JSON object"},
        {"5", "must be a JSON object"},
        {"3e892", "not valid JSON"},
        {R"({"house_ads_seconds": 1e400})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = folder.File("settings.json");
        // Each row overwrites the same file, and the temporary stream closes at the end of the
        // statement, before the file is read back.
        std::ofstream(file) << c.text;
        Settings s;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(engine::LoadSettingsFile(file, s, error, warnings));
        // Loading adds the file's path to the reason, which parsing alone could not know.
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Settings s;
    std::string error;
    std::vector<std::string> warnings;
    // Nothing ever writes this file, so the load fails before any parsing and gives a different
    // reason from a file with bad contents.
    EXPECT_FALSE(engine::LoadSettingsFile(folder.File("absent.json"), s, error, warnings));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
