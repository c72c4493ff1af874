/*
 * ForLevel turns a level's times into thresholds; ScoreRun tests the facts against them, writes a
 * line for each result and counts the stars from those lines, so the total agrees with what is
 * listed. On a star line met and counts can differ: a run with a broken rule may be on time and
 * still earn nothing for it.
 */
#include "level/DrivingStars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

/// A share of the clock that a run must keep in hand to be on time, when the level names none.
constexpr std::int32_t kSpareShareOfClock = 5;

// Drops the sign, as MarkText gives the direction in words.
std::string Metres(float metres) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f m", static_cast<double>(std::fabs(metres)));
    return buffer;
}

std::string Seconds(std::int32_t seconds) { return std::to_string(seconds) + " s"; }

std::string MarkText(float offset, float tolerance) {
    const std::string within = " (\u00b1" + Metres(tolerance) + ")";
    // Below 0.05 the distance would print as "0.0 m", so it is worded as exact instead.
    if (std::fabs(offset) < 0.05f) return "On the mark: right at the board" + within;
    return std::string("On the mark: ") + Metres(offset) + (offset < 0.0f ? " short" : " past") + within;
}

}  // namespace

StarRules StarRules::ForLevel(std::int32_t levelTime, std::int32_t parTime) {
    StarRules rules;
    // A clock of 200 s with a par of 170 needs 30 s to spare; without a par it needs 200 / 5 = 40.
    // A par longer than the clock gives 0, not a negative threshold.
    rules.spareSeconds = parTime > 0 ? std::max(0, levelTime - parTime) : levelTime / kSpareShareOfClock;
    return rules;
}

RunScore ScoreRun(const RunFacts& facts, const StarRules& rules) {
    RunScore score;
    const bool signals = facts.redSignalsPassed == 0;
    const bool limits = facts.limitOvershoots == 0;
    const bool brakes = facts.emergencyBrakes == 0;
    score.clean = signals && limits && brakes;
    const bool onTime = facts.secondsLeft >= rules.spareSeconds;
    const bool onMark = std::fabs(facts.stopOffset) <= rules.markTolerance;

    const auto add = [&score](ScoreLine::Kind kind, bool met, bool counts, const char* label, std::string text) {
        score.lines.push_back({kind, met, counts, label, std::move(text)});
    };
    add(ScoreLine::Kind::Star, true, true, "Reached",
        "Reached " + (facts.station.empty() ? std::string("the station") : facts.station));
    add(ScoreLine::Kind::Star, onTime, onTime && score.clean, "On time",
        "On time: " + Seconds(facts.secondsLeft) + " to spare (" + Seconds(rules.spareSeconds) + " needed)");
    // The text reads the same when the mark is missed, such as "3.2 m short (±1.8 m)"; met and
    // counts carry the verdict.
    add(ScoreLine::Kind::Star, onMark, onMark && score.clean, "On the mark", MarkText(facts.stopOffset, rules.markTolerance));
    add(ScoreLine::Kind::Rule, signals, signals, "Signals",
        signals ? "Signals obeyed"
                : "Passed " + std::to_string(facts.redSignalsPassed) +
                      (facts.redSignalsPassed == 1 ? " signal at red" : " signals at red"));
    add(ScoreLine::Kind::Rule, limits, limits, "Speed limits",
        limits ? "Speed limits kept" : "Over a speed limit by " + std::to_string(facts.worstOvershoot));
    add(ScoreLine::Kind::Rule, brakes, brakes, "Emergency brake",
        brakes ? "No emergency brake" : "Emergency brake at an overspeed point");
    for (const std::string& bonus : facts.bonuses) add(ScoreLine::Kind::Bonus, true, true, "Bonus", bonus);

    // Starts from 0, not the field's default of 1, because the "Reached" line brings the first
    // star itself. A clean run on time and 1.2 m short gets 3; the same run with one red signal
    // passed gets 1.
    score.stars = 0;
    for (const ScoreLine& line : score.lines) {
        if (line.kind == ScoreLine::Kind::Star && line.counts) ++score.stars;
    }
    return score;
}

}  // namespace game
