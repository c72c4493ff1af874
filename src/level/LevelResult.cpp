/*
 * Turns a completed run into a star score, a stored record and a filled-in result card.
 * OnLevelComplete drives it: Gather collects the facts, ScoreRun rates them, and the stored best
 * is read before the new run is saved, because both the comparison and the card's closing line
 * need the old figures. The score stays in score_ for later readers.
 */
#include "level/LevelResult.h"

#include "core/DrivingRecords.h"
#include "core/SaveData.h"
#include "level/LevelManager.h"
#include "level/RunRecord.h"
#include "level/RunRecorder.h"
#include "level/StationCalls.h"
#include "level/StationStop.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

std::string Stars(std::int32_t n) { return std::to_string(n) + (n == 1 ? " star" : " stars"); }

/// What the run bettered, or the record it did not.
std::string BestLine(const DrivingResult& run, const DrivingResult& before, DrivingRecords::Improvement better,
                     bool replay) {
    // Tested first because the comparison is made for a replay too, so `better` may be set
    // although nothing was saved.
    if (replay) return "Replay: " + Stars(run.stars) + ", " + FormatRunTime(run.milliseconds);
    if (better.stars && better.time) return "New best: " + Stars(run.stars) + ", " + FormatRunTime(run.milliseconds);
    if (better.stars) return "New best: " + Stars(run.stars) + " (best time " + FormatRunTime(before.milliseconds) + ")";
    // Reached only when the stars did not improve: a faster 2-star run against a 3-star best adds
    // "(best 3 stars)", while equal stars leave the bracket out.
    if (better.time) {
        const std::string time = "New best time: " + FormatRunTime(run.milliseconds);
        return before.stars > run.stars ? time + " (best " + Stars(before.stars) + ")" : time;
    }
    return "Best: " + Stars(before.stars) + ", " + FormatRunTime(before.milliseconds);
}

}  // namespace

// A reference that is unset leaves its facts at the defaults of RunFacts, so the run can still be
// scored.
RunFacts LevelResult::Gather() const {
    RunFacts facts;
    if (const RunRecorder* r = recorder.Get()) facts.runSeconds = r->RunSeconds();
    if (const LevelManager* m = manager.Get()) facts.secondsLeft = m->RemainingTime();
    if (const StationStop* s = stop.Get()) {
        // Signed: a front at 102 against a mark at 100 gives 2, a front at 99 gives -1.
        facts.stopOffset = s->Front() - s->plan.stopMark;
        facts.station = s->plan.name;
    }
    if (const RunRecord* record = RunRecord::instance.Get()) {
        facts.redSignalsPassed = record->redSignalsPassed;
        facts.limitOvershoots = record->limitOvershoots;
        facts.worstOvershoot = record->worstOvershoot;
        facts.emergencyBrakes = record->emergencyBrakes;
        if (!record->stationsServed.empty()) facts.bonuses.push_back(StationCalls::ServedLine(record->stationsServed));
    }
    return facts;
}

void LevelResult::OnLevelComplete() {
    const RunFacts facts = Gather();
    score_ = ScoreRun(facts, rules);
    const DrivingResult run{score_.stars, RunMilliseconds(facts.runSeconds)};
    SaveData& save = SaveData::Of(GetEngine());
    const DrivingResult before = DrivingRecords::Best(save, level);
    RunRecorder* r = recorder.Get();
    const bool replay = r != nullptr && r->Replaying();
    DrivingRecords::Improvement better = DrivingRecords::Compare(run, before);
    if (r != nullptr) {
        // Finish is called for a replay as well; only the saving below is skipped. It must precede
        // Record, which stores the encoded recording.
        const RunRecording recording = r->Finish(score_.stars, facts.stopOffset, ghost.Get());
        if (!replay) better = DrivingRecords::Record(save, level, run, recording.Encode());
    }
    Show(score_, BestLine(run, before, better, replay));
}

void LevelResult::Show(const RunScore& score, const std::string& bestLine) {
    for (size_t i = 0; i < stars.size(); ++i) {
        // With 2 stars earned, images 0 and 1 take the earned colour and image 2 the missed one.
        if (stars[i] != nullptr) stars[i]->SetColour(static_cast<std::int32_t>(i) < score.stars ? starEarned : starMissed);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& slot = lines[i];
        const bool shown = i < score.lines.size();
        if (slot.row != nullptr) slot.row->SetActive(shown);
        // Keeps score.lines[i] in range: with 5 score lines, slots 5 and 6 are hidden and left
        // unfilled.
        if (!shown) continue;
        const ScoreLine& line = score.lines[i];
        // A star line that was met but does not count keeps the tick, yet gets its own colour and
        // wording.
        const bool uncounted = line.kind == ScoreLine::Kind::Star && line.met && !line.counts;
        if (slot.mark != nullptr) slot.mark->SetColour(uncounted ? doneUncounted : (line.met ? done : notDone));
        if (slot.sign != nullptr) slot.sign->SetSprite(line.met ? tick : cross);
        if (slot.text != nullptr) slot.text->SetText(uncounted ? line.label + ", but no star: not a clean run" : line.text);
    }
    if (newBest != nullptr) newBest->SetText(bestLine);
}

}  // namespace game
