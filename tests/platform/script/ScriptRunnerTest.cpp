// The automation runner: parsing, waits, expectations and its failure reports.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/script/ScriptRunner.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct RunnerFixture : ::testing::Test {
    Engine engine;
    ScriptRunner runner;
    // Engine frames completed in the last Run. The call to RunFrame that ends the script is not
    // counted, because Run leaves its loop before the increment.
    int frames = 0;

    RunnerFixture() {
        engine.Scenes().Register("Menu", [](Scene&) {});
        engine.Scenes().Register("Level1", [](Scene&) {});
        engine.Scenes().LoadScene("Menu");
    }
    /// Steps runner and engine as the app does, until the script ends or `maxFrames`.
    void Run(int maxFrames = 10000) {
        // The cap keeps a script that never ends from hanging the suite: 10000 frames of 1/60 s
        // are about 167 s of script time. A run that hits it leaves Finished() false.
        for (frames = 0; frames < maxFrames && !runner.Finished(); ++frames) {
            runner.RunFrame(engine, kFrame);
            // Checked again here so that the engine takes no further step once the script has
            // ended, which leaves the scene as the last command saw it.
            if (runner.Finished()) break;
            engine.Frame(kFrame);
        }
    }
};

TEST(ScriptWords, SplitsOnSpacesAndKeepsQuotedWordsWhole) {
    struct Case {
        const char* line;
        bool ok;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"tap PlayBtn", true, {"tap", "PlayBtn"}},
        {"  expect-text  \"Coins Text\"   \"1 000\"  ", true, {"expect-text", "Coins Text", "1 000"}},
        {"tap \"\"", true, {"tap", ""}},
        {"tap \"Play", false, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        EXPECT_EQ(ScriptRunner::SplitWords(c.line, words), c.ok) << c.line;
        // After a failed split the content of the word list is left unchecked; only the false
        // result counts.
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.line;
        }
    }
}

TEST(ScriptLoad, RejectsBadScriptsBeforeRunningNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\n\n# fine\nfrobnicate\n", "script:4: unknown command 'frobnicate'"},
        {"wait\n", "script:1: "},
        {"quit now\n", "script:1: "},
        {"wait-scene \"Menu\n", "script:1: "},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        EXPECT_FALSE(runner.Load(c.script)) << c.script;
        EXPECT_TRUE(runner.FailedRun());
        EXPECT_EQ(runner.FailureMessage().rfind(c.message, 0), 0u) << runner.FailureMessage();
    }
}

TEST(ScriptLoad, AHugeUnknownWordIsQuotedShort) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.Load(std::string(10'000'000, 'w') + " 1\n"));
    EXPECT_LT(runner.FailureMessage().size(), 120u);
    // The ten-million-letter word must appear as its first 80 letters followed by "...", so that
    // one bad script cannot flood the log.
    EXPECT_NE(runner.FailureMessage().find("unknown command '" + std::string(80, 'w') + "...'"), std::string::npos);
}

TEST_F(RunnerFixture, WaitsRefuseNumbersThatAreNotFiniteOrOutOfRange) {
    for (const char* script : {"wait 1e300", "wait nan", "wait inf", "wait -1", "wait 86401", "wait-scene Menu 1e300",
                               "wait-scene Menu -2"}) {
        SCOPED_TRACE(script);
        ScriptRunner runner;
        // Loading succeeds although the number is bad: the range is checked when the command runs,
        // so the failure shows up only after RunFrame. 86401 is the first whole number past the
        // upper limit.
        ASSERT_TRUE(runner.Load(script));
        for (int i = 0; i < 10 && !runner.Finished(); ++i) runner.RunFrame(engine, 1.0 / 60.0);
        EXPECT_TRUE(runner.FailedRun());
        EXPECT_NE(runner.FailureMessage().find("from 0 to 86400"), std::string::npos) << runner.FailureMessage();
    }
}

TEST_F(RunnerFixture, WaitTakesItsUnscaledSecondsEvenWhenGameTimeIsFrozen) {
    // A scale of 0 stops game time, so the wait can end only by counting the frame time handed to
    // RunFrame.
    engine.Clock().SetTimeScale(0.0);
    ASSERT_TRUE(runner.Load("wait 0.5\nexpect-scene Menu\n"));
    Run();
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.FailedRun());
    // 30 frames of 1/60 s make 0.5 s; the 31st call to RunFrame sees the wait fulfilled and ends
    // the script.
    EXPECT_EQ(frames, 30);
}

TEST_F(RunnerFixture, ExpectSceneFailureNamesItsLineAndBothScenes) {
    ASSERT_TRUE(runner.Load("# check\nwait 0.1\nexpect-scene Level1\nquit\n", "menu.txt"));
    Run();
    EXPECT_TRUE(runner.FailedRun());
    EXPECT_EQ(runner.FailureMessage(), "menu.txt:3: expected scene 'Level1', active scene is 'Menu'");
    EXPECT_FALSE(runner.QuitRequested());
}

TEST_F(RunnerFixture, WaitSceneSucceedsOnTheSwitchAndTimesOutOtherwise) {
    ASSERT_TRUE(runner.Load("wait-scene Level1 2\n"));
    // One step with Menu still active makes the wait begin before the switch, so the test covers a
    // real change of scene.
    runner.RunFrame(engine, kFrame);
    engine.Scenes().LoadScene("Level1");
    Run();
    EXPECT_FALSE(runner.FailedRun()) << runner.FailureMessage();

    ScriptRunner late;
    // Level1 is already active here, so the first wait passes at once and only the second uses up
    // its 0.5 s.
    ASSERT_TRUE(late.Load("wait-scene Level1 1\nwait-scene Nowhere 0.5\n"));
    int n = 0;
    for (; n < 1000 && !late.Finished(); ++n) {
        late.RunFrame(engine, kFrame);
        engine.Frame(kFrame);
    }
    EXPECT_TRUE(late.FailedRun());
    EXPECT_EQ(late.FailureMessage(),
              "script:2: scene 'Nowhere' not reached within 0.5 s (active scene is 'Level1')");
    // 0.5 s is 30 frames; the tolerance of one allows for the frame on which the wait starts or is
    // found expired.
    EXPECT_NEAR(n, 31, 1);
}

TEST_F(RunnerFixture, RegisteredCommandsGetTheirWordsAndQuitEndsTheRun) {
    std::vector<std::string> seen;
    // Registered before Load, since loading rejects commands it does not know. The handler's args
    // leave out the command word itself.
    runner.RegisterCommand("say", 1, 2, [&](const ScriptRunner::Command& c, ScriptRunner::Context&) {
        seen.insert(seen.end(), c.args.begin(), c.args.end());
        return ScriptRunner::Step::Done;
    });
    // The last line is valid and loads, but quit stops the run before it, so "never" must be
    // missing from the seen words.
    ASSERT_TRUE(runner.Load("say \"two words\" x\nquit\nsay never\n"));
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"two words", "x"}));
    EXPECT_TRUE(runner.QuitRequested());
    EXPECT_FALSE(runner.FailedRun());
}

}  // namespace
