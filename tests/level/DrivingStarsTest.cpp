// A completed run's stars: one for reaching the station, one for the time left,
// one for standing on the mark, the two skill stars only on a clean run (no red
// signal, no limit overrun, no emergency brake); the lines say which was done;
// bonus lines never change the stars; a level's par sets the time to keep.

#include <gtest/gtest.h>

#include <string>

#include "level/DrivingStars.h"

using namespace game;

namespace {

// Seconds that must be left for the time star. The good run keeps 40, so it passes with ten to
// spare.
constexpr std::int32_t kSpare = 30;

/// A clean run that keeps 40 s and stands 0.4 m past the board.
RunFacts GoodRun() {
    // Facts not set here keep their defaults, and the tests count on those meaning no signal
    // passed, no overrun and no emergency brake.
    RunFacts f;
    f.runSeconds = 95.0;
    f.secondsLeft = 40;
    f.stopOffset = 0.4f;
    f.station = "Hill Town";
    return f;
}

struct StarCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // changes just the facts its case is about.
    void (*change)(RunFacts&);
    std::int32_t stars;
    bool clean;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, CountWhatTheRunDid) {
    // Each case starts from a fresh good run, so a lost star can come only from that case's
    // change.
    RunFacts facts = GoodRun();
    GetParam().change(facts);
    StarRules rules;
    rules.spareSeconds = kSpare;
    const RunScore score = ScoreRun(facts, rules);
    EXPECT_EQ(score.stars, GetParam().stars);
    EXPECT_EQ(score.clean, GetParam().clean);
}

// A clean run gets one star for arriving, one for the time and one for the mark, with both limits
// inclusive: 30 s left and 1.8 m off still pass, 29 s and 1.85 m do not. An unclean run gets one
// star, whatever its time and stop.
const StarCase kStarCases[] = {
    {"CleanOnTimeOnTheMark", [](RunFacts&) {}, 3, true},
    {"JustOnTime", [](RunFacts& f) { f.secondsLeft = kSpare; }, 3, true},
    {"ASecondLate", [](RunFacts& f) { f.secondsLeft = kSpare - 1; }, 2, true},
    {"RightAtTheEdgeOfTheMarkPast", [](RunFacts& f) { f.stopOffset = 1.8f; }, 3, true},
    {"RightAtTheEdgeOfTheMarkShort", [](RunFacts& f) { f.stopOffset = -1.8f; }, 3, true},
    {"JustOffTheMark", [](RunFacts& f) { f.stopOffset = -1.85f; }, 2, true},
    {"LateAndShort", [](RunFacts& f) {
         f.secondsLeft = 3;
         f.stopOffset = -12.0f;
     }, 1, true},
    {"ARedSignalPassed", [](RunFacts& f) { f.redSignalsPassed = 1; }, 1, false},
    {"OverALimit", [](RunFacts& f) {
         f.limitOvershoots = 2;
         f.worstOvershoot = 25;
     }, 1, false},
    {"AnEmergencyBrake", [](RunFacts& f) { f.emergencyBrakes = 1; }, 1, false},
    {"ABonusChangesNothing", [](RunFacts& f) {
         // Stopping 5 m past the mark costs one star, leaving two; a bonus that counted as a star
         // would bring it back to three.
         f.bonuses.push_back("Served Oak Halt");
         f.stopOffset = 5.0f;
     }, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Runs, Stars, ::testing::ValuesIn(kStarCases),
                         [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

TEST(StarLines, SayWhatWasDoneAndWhatWasNot) {
    RunFacts facts = GoodRun();
    // A negative offset means short of the board. The line gives the distance without its sign and
    // rounded to one decimal, so -12.46 reads "12.5 m short".
    facts.stopOffset = -12.46f;
    facts.limitOvershoots = 1;
    facts.worstOvershoot = 25;
    facts.bonuses.push_back("Served Oak Halt");
    StarRules rules;
    rules.spareSeconds = kSpare;
    const RunScore score = ScoreRun(facts, rules);
    ASSERT_EQ(score.lines.size(), 7u);
    // The order is fixed: three stars, three rules, then the bonuses. "met" says the thing was
    // done, "counts" whether it earns anything: the time was kept here, yet its star does not
    // count because a limit was broken.
    const struct {
        ScoreLine::Kind kind;
        bool met;
        bool counts;
        const char* text;
    } want[] = {
        {ScoreLine::Kind::Star, true, true, "Reached Hill Town"},
        {ScoreLine::Kind::Star, true, false, "On time: 40 s to spare (30 s needed)"},
        {ScoreLine::Kind::Star, false, false, "On the mark: 12.5 m short (\u00b11.8 m)"},
        {ScoreLine::Kind::Rule, true, true, "Signals obeyed"},
        {ScoreLine::Kind::Rule, false, false, "Over a speed limit by 25"},
        {ScoreLine::Kind::Rule, true, true, "No emergency brake"},
        {ScoreLine::Kind::Bonus, true, true, "Served Oak Halt"},
    };
    for (size_t i = 0; i < score.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(score.lines[i].kind, want[i].kind);
        EXPECT_EQ(score.lines[i].met, want[i].met);
        EXPECT_EQ(score.lines[i].counts, want[i].counts);
        EXPECT_EQ(score.lines[i].text, want[i].text);
    }
    EXPECT_EQ(score.stars, 1);

    // Starts again from a good run, so the overrun and the bonus above are gone while the rules
    // stay the same.
    facts = GoodRun();
    facts.redSignalsPassed = 2;
    facts.emergencyBrakes = 1;
    const RunScore broken = ScoreRun(facts, rules);
    EXPECT_EQ(broken.lines[3].text, "Passed 2 signals at red");
    EXPECT_EQ(broken.lines[5].text, "Emergency brake at an overspeed point");
    EXPECT_EQ(broken.lines[2].text, "On the mark: 0.4 m past (\u00b11.8 m)");
}

TEST(StarRulesOfALevel, TheParSetsTheTimeToKeep) {
    // The time to keep is the clock less the par: 150 - 96 = 54. With no par it is 150 / 5 = 30,
    // and 90 - 120 would be negative, so it stops at 0.
    EXPECT_EQ(StarRules::ForLevel(150, 96).spareSeconds, 54);
    EXPECT_EQ(StarRules::ForLevel(150, 0).spareSeconds, 30) << "no par: a fifth of the clock";
    EXPECT_EQ(StarRules::ForLevel(90, 120).spareSeconds, 0) << "a par beyond the clock asks only for a completion";
    EXPECT_FLOAT_EQ(StarRules::ForLevel(150, 96).markTolerance, 1.8f);
}

}  // namespace
