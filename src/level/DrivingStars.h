#pragma once
// How a completed run of a driving level is scored: one to three stars, and a
// short line for each thing the player could see and control.
//
//   1 star   reaching the end station (every completion);
//   +1 star  on time: at least `StarRules::spareSeconds` left on the clock;
//   +1 star  on the mark: the locomotive's front stands within
//            ±`StarRules::markTolerance` metres of the stop board;
// and the two skill stars count only on a clean run: no signal passed at red, no
// posted limit overrun by more than the limit watch's margin, no emergency brake.
// Bonus lines (such as a station served on the way) are shown with the others
// and never change the stars.
//
// Pure: the facts come from the run's record and the level's clock; nothing is
// read or stored here.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// What the player did in one completed run.
struct RunFacts {
    /// Seconds from the level's start to the completion (game time).
    double runSeconds = 0.0;
    /// Whole seconds left on the level's clock at the completion, as it showed.
    std::int32_t secondsLeft = 0;
    /// Metres of the locomotive's front past the stop board (negative: short of it).
    float stopOffset = 0.0f;
    /// The end station's name, for the first line.
    std::string station;
    std::int32_t redSignalsPassed = 0;
    std::int32_t limitOvershoots = 0;
    /// The most the read-out stood over a limit, in its units.
    std::int32_t worstOvershoot = 0;
    std::int32_t emergencyBrakes = 0;
    /// Bonus lines earned on the way ("Served Oak Halt"), shown after the others.
    std::vector<std::string> bonuses;
};

/// The level's thresholds.
struct StarRules {
    /// Seconds left on the clock that make a run on time.
    std::int32_t spareSeconds = 0;
    /// Metres either side of the stop board that count as on the mark.
    float markTolerance = 1.8f;

    /// The thresholds of a level whose clock is `levelTime` seconds and whose run
    /// may take `parTime` seconds for its on-time star: the time left then
    /// (`levelTime` − `parTime`), or a fifth of the clock when it names no par (0).
    static StarRules ForLevel(std::int32_t levelTime, std::int32_t parTime);
};

struct ScoreLine {
    enum class Kind {
        Star,   ///< earns a star when it counts
        Rule,   ///< a clean run needs it
        Bonus,  ///< shown, never changes the stars
    };
    Kind kind = Kind::Star;
    /// The thing was done (on time, signals obeyed...).
    bool met = false;
    /// A star line that earned its star (met, and the run was clean); for the
    /// other kinds the same as `met`.
    bool counts = false;
    /// What was scored, in a word or two ("On time").
    std::string label;
    /// The line as the card shows it ("On time: 40 s to spare (30 s needed)").
    std::string text;
};

struct RunScore {
    std::int32_t stars = 1;
    /// No red signal, no limit overrun, no emergency brake.
    bool clean = true;
    /// The star lines first (reached, on time, on the mark), then the rules, then any bonus lines.
    std::vector<ScoreLine> lines;
};

/// The stars and lines of the completed run `facts` under `rules`.
RunScore ScoreRun(const RunFacts& facts, const StarRules& rules);

}  // namespace game
