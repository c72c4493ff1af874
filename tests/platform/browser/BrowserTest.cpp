/*
 * Checks which links a browser will open and how refusals are recorded and logged. One
 * parameterised test feeds each URL to the static filter and to a recording browser, and expects
 * the two to agree. Two further tests cover the text of the log line and the order of the recorded
 * links. LogCapture is created before the call to Open, so the line logged there can be counted
 * afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/browser/RecordingBrowser.h"
#include "platform/core/Log.h"

namespace {

using engine::Browser;
using engine::LogCapture;
using engine::RecordingBrowser;

struct LinkCase {
    const char* url;
    bool allowed;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString
// quotes and escapes the URL, so the case with a line break still prints on one line.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.url)); }

class BrowserLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BrowserLinkTest, OnlyHttpAndHttpsLinksAreOpened) {
    const LinkCase c = GetParam();
    RecordingBrowser browser;
    LogCapture log;
    EXPECT_EQ(Browser::IsAllowedLink(c.url), c.allowed);
    EXPECT_EQ(browser.Open(c.url), c.allowed);
    if (c.allowed) {
        // A wrong size has to stop the test here, because the next line reads element 0.
        ASSERT_EQ(browser.Opened().size(), 1u);
        EXPECT_EQ(browser.Opened()[0], c.url);
        EXPECT_TRUE(browser.Refused().empty());
        EXPECT_EQ(log.Count("refused"), 0);
    } else {
        EXPECT_TRUE(browser.Opened().empty());
        ASSERT_EQ(browser.Refused().size(), 1u);
        EXPECT_EQ(browser.Refused()[0], c.url);
        EXPECT_EQ(log.Count("browser: refused"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, BrowserLinkTest,
    ::testing::Values(LinkCase{"https://play.example.com/store/apps/details?id=x", true},
                      LinkCase{"http://example.com", true}, LinkCase{"HTTPS://EXAMPLE.COM/", true},
                      LinkCase{"https://example.com:8443/a#b", true}, LinkCase{"", false},
                      LinkCase{"https://", false}, LinkCase{"https:///etc/passwd", false},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"market://details?id=x", false}, LinkCase{"ftp://example.com", false},
                      LinkCase{"httpx://example.com", false}, LinkCase{"https:example.com", false},
                      LinkCase{"https://exa mple.com", false}, LinkCase{"https://example.com/\n--x", false},
                      LinkCase{" https://example.com", false}, LinkCase{"-https://example.com", false}));

TEST(BrowserTest, RefusedLinkIsLoggedWithoutItsControlCharacters) {
    RecordingBrowser browser;
    LogCapture log;
    // The adjacent literals are split so that the hex escape ends at 1b.
    EXPECT_FALSE(browser.Open("data:text/html,\x1b[2Jhi"));
    ASSERT_EQ(log.Count("browser: refused"), 1);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

TEST(BrowserTest, RecordsLinksInOrderUntilCleared) {
    RecordingBrowser browser;
    browser.Open("https://a.example");
    browser.Open("mailto:x@example.com");
    browser.Open("http://b.example");
    ASSERT_EQ(browser.Opened().size(), 2u);
    EXPECT_EQ(browser.Opened()[0], "https://a.example");
    EXPECT_EQ(browser.Opened()[1], "http://b.example");
    EXPECT_EQ(browser.Refused().size(), 1u);
    browser.Clear();
    EXPECT_TRUE(browser.Opened().empty());
    EXPECT_TRUE(browser.Refused().empty());
}

}  // namespace
