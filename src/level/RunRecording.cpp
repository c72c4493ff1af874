/*
 * Turns a run into its text and back, and interpolates along the stored way. Encode writes header,
 * inputs and way, with each step count and decimetre value as the difference from the entry
 * before. Decode goes through the same order with a Reader, carries one stamp and one control
 * state from line to line to undo the differences, and returns nothing at the first word it can't
 * accept. The words, their order and their ranges must therefore match in both. FrontAt and StepAt
 * use only the way: one goes from step to metres, the other from metres to step.
 */
#include "level/RunRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

constexpr std::string_view kMagic = "copperwhistle-run";
/// Ends each line of the text, which is one line of the save (its dump keeps one key a line).
constexpr char kLineEnd = '|';
/// The way is kept in decimetres.
constexpr float kWayUnit = 0.1f;
/// The most metres a way may run to either side of the route's start.
constexpr float kMaxWay = 1.0e6f;

// Nine significant digits are enough for strtof to give back the very same float, so a decoded
// lever equals the one recorded.
std::string Float(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

/// The fields of `now` that differ from `before` (all of them when there is none).
std::string ChangedFields(const ControlState& now, const ControlState* before) {
    // Each field brings its own leading space, so the result can follow the stamp directly.
    // Pressing only the brake gives " b1"; with no `before` all seven words are written, the
    // number Decode asks of the first line.
    std::string out;
    const auto add = [&out](const std::string& field) {
        out += ' ';
        out += field;
    };
    if (before == nullptr || before->lever != now.lever) add("v" + Float(now.lever));
    if (before == nullptr || before->brake != now.brake) add(now.brake ? "b1" : "b0");
    if (before == nullptr || before->gear != now.gear) add("g" + std::to_string(now.gear));
    if (before == nullptr || before->turn != now.turn) add("t" + std::to_string(now.turn));
    if (before == nullptr || before->camera != now.camera) add("c" + std::to_string(now.camera));
    if (before == nullptr || before->doorOpenings != now.doorOpenings) add("o" + std::to_string(now.doorOpenings));
    if (before == nullptr || before->doorClosings != now.doorClosings) add("x" + std::to_string(now.doorClosings));
    return out;
}

/// Reads the text word by word and line by line.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    /// The next word on the current line, or "" at its end.
    std::string_view Word() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
        const size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != kLineEnd) ++at_;
        return text_.substr(from, at_ - from);
    }
    /// Moves to the next line; false when the current one has words left.
    bool EndLine() {
        if (!Word().empty()) return false;
        if (at_ < text_.size()) ++at_;  // the line's end
        return true;
    }
    bool AtEnd() const { return at_ >= text_.size(); }

private:
    std::string_view text_;
    size_t at_ = 0;
};

template <typename Int>
bool ParseInt(std::string_view word, Int& out, Int min, Int max, int base = 10) {
    if (word.empty()) return false;
    Int value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // from_chars stops at the first character it can't use, so the test of `end` refuses "12x"; a
    // number too large for Int comes back as an error. `out` keeps its old value on failure.
    if (error != std::errc() || end != word.data() + word.size() || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view word, float& out, float min, float max) {
    if (word.empty() || word.size() > 31) return false;
    char buffer[32];
    word.copy(buffer, word.size());
    buffer[word.size()] = '\0';
    char* end = nullptr;
    const float value = std::strtof(buffer, &end);
    // NaN passes both range comparisons, so isfinite has to turn it away.
    if (end != buffer + word.size() || !std::isfinite(value) || value < min || value > max) return false;
    out = value;
    return true;
}

/// `word` is `key` followed by a value within min … max.
template <typename Int>
bool Keyed(Reader& in, std::string_view key, Int& out, Int min, Int max, int base = 10) {
    // The && fixes the order: the key's word is taken first, then the value's.
    return in.Word() == key && ParseInt(in.Word(), out, min, max, base);
}

/// One field word of an input line applied to `state`.
bool ReadField(std::string_view word, ControlState& state) {
    // A key letter needs at least one character of value. Fields a line doesn't name keep what
    // `state` held, which is how a line of changes becomes a full state.
    if (word.size() < 2) return false;
    const std::string_view value = word.substr(1);
    constexpr std::int32_t kMaxPresses = std::numeric_limits<std::int32_t>::max();
    switch (word[0]) {
        case 'v': return ParseFloat(value, state.lever, 0.0f, 1.0f);
        case 'b': {
            int brake = 0;
            if (!ParseInt(value, brake, 0, 1)) return false;
            state.brake = brake == 1;
            return true;
        }
        case 'g': {
            int gear = 0;
            if (!ParseInt(value, gear, 0, 3)) return false;
            state.gear = static_cast<std::uint8_t>(gear);
            return true;
        }
        case 't': {
            int turn = 0;
            if (!ParseInt(value, turn, -1, 1)) return false;
            state.turn = static_cast<std::int8_t>(turn);
            return true;
        }
        case 'c': {
            int camera = 0;
            if (!ParseInt(value, camera, 0, 3)) return false;
            state.camera = static_cast<std::int8_t>(camera);
            return true;
        }
        case 'o': return ParseInt(value, state.doorOpenings, 0, kMaxPresses);
        case 'x': return ParseInt(value, state.doorClosings, 0, kMaxPresses);
        default: return false;
    }
}

/// The stamp word "STEPS[/FRAME][l]", STEPS counted on from `previous`.
bool ReadStamp(std::string_view word, const RunStamp& previous, RunStamp& out) {
    // After step 100, "12/2l" gives step 112, frame 2, late. Only the step is a difference; the
    // frame stands as written and is 0 without a slash.
    RunStamp stamp;
    if (!word.empty() && word.back() == 'l') {
        stamp.late = true;
        word.remove_suffix(1);
    }
    const size_t slash = word.find('/');
    std::int32_t steps = 0;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The upper bound shrinks by the steps already counted, so the sum below can't overflow.
    if (!ParseInt(word.substr(0, slash), steps, 0, kMax - previous.step)) return false;
    stamp.step = previous.step + steps;
    if (slash != std::string_view::npos && !ParseInt(word.substr(slash + 1), stamp.frame, 0, kMax)) return false;
    out = stamp;
    return true;
}

}  // namespace

bool RunStamp::operator<(const RunStamp& other) const {
    if (step != other.step) return step < other.step;
    if (frame != other.frame) return frame < other.frame;
    // Equal stamps are not less than each other, which is how Decode comes to refuse a repeated
    // stamp.
    return !late && other.late;
}

std::string RunRecording::Encode() const {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + " level " + std::to_string(level) +
                      " train " + std::to_string(train) + " steps " + std::to_string(steps) + " ms " +
                      std::to_string(milliseconds) + " stars " + std::to_string(stars) + " offset " + Float(stopOffset) +
                      " scene " + Hex(sceneHash) + " trainpose " + Hex(trainHash) + kLineEnd;
    out += "inputs " + std::to_string(inputs.size()) + kLineEnd;
    RunStamp previous;
    const ControlState* before = nullptr;
    for (const RunInput& input : inputs) {
        out += std::to_string(input.at.step - previous.step);
        if (input.at.frame != 0) out += "/" + std::to_string(input.at.frame);
        if (input.at.late) out += "l";
        out += ChangedFields(input.state, before);
        out += kLineEnd;
        previous = input.at;
        before = &input.state;
    }
    out += "way " + std::to_string(way.size());
    long long last = 0;
    for (size_t i = 0; i < way.size(); ++i) {
        // Rounding comes before the difference, so errors don't add up along the way: 0, 1.24 and
        // 2.52 metres round to 0, 12 and 25 and are written as 0, 12 and 13.
        const long long dm = std::llround(static_cast<double>(way[i] / kWayUnit));
        out += " " + std::to_string(i == 0 ? dm : dm - last);
        last = dm;
    }
    out += kLineEnd;
    return out;
}

std::optional<RunRecording> RunRecording::Decode(std::string_view text) {
    Reader in(text);
    RunRecording r;
    int version = 0;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (in.Word() != kMagic || !ParseInt(in.Word(), version, kVersion, kVersion)) return std::nullopt;
    if (!Keyed(in, "level", r.level, 1, 99) || !Keyed(in, "train", r.train, 0, 99) || !Keyed(in, "steps", r.steps, 0, kMax) ||
        !Keyed(in, "ms", r.milliseconds, 0, kMax) || !Keyed(in, "stars", r.stars, 0, 3)) {
        return std::nullopt;
    }
    if (in.Word() != "offset" || !ParseFloat(in.Word(), r.stopOffset, -kMaxWay, kMaxWay)) return std::nullopt;
    constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
    if (!Keyed(in, "scene", r.sceneHash, std::uint64_t{0}, kAll, 16) ||
        !Keyed(in, "trainpose", r.trainHash, std::uint64_t{0}, kAll, 16) || !in.EndLine()) {
        return std::nullopt;
    }

    size_t count = 0;
    // The count is held to kMaxInputs before the reserve, so a wrong number can't ask for
    // unbounded memory.
    if (!Keyed(in, "inputs", count, size_t{0}, kMaxInputs) || !in.EndLine()) return std::nullopt;
    r.inputs.reserve(count);
    RunStamp previous;
    ControlState state;
    for (size_t i = 0; i < count; ++i) {
        RunInput input;
        // Stamps must rise strictly. The first is exempt, as it may well be step 0, frame 0,
        // early, which is what `previous` starts as.
        if (!ReadStamp(in.Word(), previous, input.at) || (i > 0 && !(previous < input.at))) return std::nullopt;
        // The 7 below is the number of words ChangedFields writes for a first line; a field added
        // there must raise it.
        int fields = 0;
        for (std::string_view word = in.Word(); !word.empty(); word = in.Word()) {
            if (!ReadField(word, state)) return std::nullopt;
            ++fields;
        }
        // The first line holds every field; a later one changes at least one.
        if (fields == 0 || (i == 0 && fields < 7) || !in.EndLine()) return std::nullopt;
        // A field word may repeat the value already held, so the states themselves are compared.
        if (i > 0 && state == r.inputs.back().state) return std::nullopt;
        input.state = state;
        r.inputs.push_back(input);
        previous = input.at;
    }

    size_t points = 0;
    if (!Keyed(in, "way", points, size_t{0}, kMaxTrace)) return std::nullopt;
    r.way.reserve(points);
    long long dm = 0;
    constexpr long long kMaxDm = static_cast<long long>(kMaxWay / kWayUnit);
    for (size_t i = 0; i < points; ++i) {
        long long step = 0;
        if (!ParseInt(in.Word(), step, -kMaxDm, kMaxDm)) return std::nullopt;
        dm = i == 0 ? step : dm + step;
        if (dm < -kMaxDm || dm > kMaxDm) return std::nullopt;
        r.way.push_back(static_cast<float>(dm) * kWayUnit);
    }
    if (!in.EndLine() || !in.AtEnd()) return std::nullopt;
    return r;
}

float RunRecording::FrontAt(double step) const {
    if (way.empty()) return 0.0f;
    const double at = std::max(0.0, step / kTraceSteps);
    // With a point every 10 steps, step 25 gives 2.5, half way from way[2] to way[3]. The clamp to
    // 0 comes first because a negative double can't be cast to size_t.
    const auto i = static_cast<size_t>(at);
    if (i + 1 >= way.size()) return way.back();
    const auto t = static_cast<float>(at - static_cast<double>(i));
    return way[i] + (way[i + 1] - way[i]) * t;
}

std::optional<double> RunRecording::StepAt(float front) const {
    for (size_t i = 0; i < way.size(); ++i) {
        // Once the points short of `front` are skipped, the one before lies below it and this one
        // at or beyond it. For a way of 0, 4, 10 and a front of 7, i is 2, t is 0.5 and the result
        // is step 15.
        if (way[i] < front) continue;
        if (i == 0) return 0.0;
        const float from = way[i - 1], to = way[i];
        const double t = to > from ? static_cast<double>((front - from) / (to - from)) : 1.0;
        return (static_cast<double>(i - 1) + t) * kTraceSteps;
    }
    return std::nullopt;
}

}  // namespace game
