/*
 * Turns parsed JSON values into checked C++ values, one small reader per kind of value, and the
 * larger readers are built from the smaller ones: a list of segments reads each segment, which
 * reads its numbers. A path to the field travels down through the calls, growing by a key or an
 * index at each level, so a failure deep inside still names the exact place. A bad value ends the
 * read at once with a LevelDataError, while an unknown key only adds a warning and reading goes
 * on. An absent optional key gives the caller's fallback, but a key that is present with the wrong
 * type, null included, fails.
 */
#include "scenes/kit/LevelJsonReader.h"

#include <cmath>
#include <set>

namespace game {

// Does not return, so the code after a failed check can rely on the check having held. The text
// carries only the field's path, not the source name.
void LevelJsonReader::Fail(const std::string& where, const std::string& what) const {
    throw LevelDataError(where + ": " + what);
}

// Hands back the same reference it was given, so a check can wrap a lookup in one expression, as
// Segment does for "curve". Nothing is copied: the result lives only as long as `j`.
const LevelJsonReader::Json& LevelJsonReader::Object(const Json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, "must be an object");
    return j;
}

const LevelJsonReader::Json& LevelJsonReader::List(const Json& j, const std::string& where, size_t maxItems) const {
    if (!j.is_array()) Fail(where, "must be a list");
    if (j.size() > maxItems) Fail(where, "holds more than " + std::to_string(maxItems) + " entries");
    return j;
}

// A text of exactly kQuoteLength is quoted whole; a longer one loses its tail and gets "..."
// before the closing mark, which keeps messages short whatever the file holds.
std::string LevelJsonReader::Quote(const std::string& text, char mark) {
    if (text.size() <= kQuoteLength) return mark + text + mark;
    return mark + text.substr(0, kQuoteLength) + "..." + mark;
}

// Call it after Object: it.key() throws the JSON library's own exception on a list entry, not a
// LevelDataError. It can be const and still add warnings because `warnings_` refers to the
// caller's list.
void LevelJsonReader::CheckKeys(const Json& j, const std::string& where,
                                std::initializer_list<const char*> known) const {
    const std::set<std::string> names(known.begin(), known.end());
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (names.count(it.key()) == 0) {
            warnings_.push_back(source_ + ": unknown key " + Quote(Join(where, it.key()), '\'') + " ignored");
        }
    }
}

float LevelJsonReader::Number(const Json& j, const std::string& where) const {
    if (!j.is_number()) Fail(where, "must be a number");
    const double v = j.get<double>();
    // Checked as a double, before narrowing, so that the cast to float below cannot overflow. The
    // finite test comes first because a NaN would pass the comparison.
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
        Fail(where, "must be a number from -" + std::to_string(static_cast<int>(kMaxMagnitude)) + " to " +
                        std::to_string(static_cast<int>(kMaxMagnitude)));
    }
    return static_cast<float>(v);
}

float LevelJsonReader::Number(const Json& parent, const char* key, const std::string& where, float fallback) const {
    const auto it = parent.find(key);
    return it == parent.end() ? fallback : Number(*it, Join(where, key));
}

// The fallback goes through the same check, so a fallback of 0 makes an absent key fail too.
float LevelJsonReader::Positive(const Json& parent, const char* key, const std::string& where, float fallback) const {
    const float v = Number(parent, key, where, fallback);
    if (v <= 0.0f) Fail(Join(where, key), "must be greater than 0");
    return v;
}

float LevelJsonReader::NonNegative(const Json& parent, const char* key, const std::string& where,
                                   float fallback) const {
    const float v = Number(parent, key, where, fallback);
    if (v < 0.0f) Fail(Join(where, key), "must not be negative");
    return v;
}

// Absence is ruled out first, so the 0 passed on as a fallback is never returned.
float LevelJsonReader::Required(const Json& parent, const char* key, const std::string& where) const {
    if (parent.find(key) == parent.end()) Fail(Join(where, key), "is missing");
    return Number(parent, key, where, 0.0f);
}

int LevelJsonReader::Integer(const Json& parent, const char* key, const std::string& where, int fallback, int min,
                             int max) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    // Goes by how the number is written: 2 is accepted, 2.0 is a floating-point value and is
    // refused.
    if (!it->is_number_integer()) Fail(Join(where, key), "must be a whole number");
    const long long v = it->get<long long>();
    if (v < min || v > max) Fail(Join(where, key), "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v);
}

bool LevelJsonReader::Flag(const Json& parent, const char* key, const std::string& where, bool fallback) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_boolean()) Fail(Join(where, key), "must be true or false");
    return it->get<bool>();
}

std::string LevelJsonReader::Text(const Json& parent, const char* key, const std::string& where,
                                  const std::string& fallback) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_string()) Fail(Join(where, key), "must be a text");
    const std::string& text = it->get_ref<const std::string&>();
    size_t characters = 0;
    // Continuation bytes look like 10xxxxxx and are skipped, so the limit counts code points, not
    // bytes: "é" is 0xc3 0xa9 and adds 1.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;  // UTF-8 lead bytes
    if (characters > kMaxTextLength) {
        Fail(Join(where, key), "is longer than " + std::to_string(kMaxTextLength) + " characters: " + Quote(text));
    }
    return text;
}

// The fallback is turned into its word first, so an absent key takes the same path as a written
// one. The comparison is exact: "Left" fails.
bool LevelJsonReader::Right(const Json& parent, const std::string& where, bool fallback) const {
    const std::string s = Text(parent, "side", where, fallback ? "right" : "left");
    if (s == "left") return false;
    if (s == "right") return true;
    Fail(Join(where, "side"), "must be \"left\" or \"right\", not " + Quote(s));
}

engine::Vec3 LevelJsonReader::Vector(const Json& j, const std::string& where, bool positive) const {
    if (!j.is_array() || j.size() != 3) Fail(where, "must be a list of three numbers");
    engine::Vec3 v;
    for (int i = 0; i < 3; ++i) {
        // A wrong entry is named by its index, such as "size[1]"; the range checks below name the
        // whole list.
        v[i] = Number(j[static_cast<size_t>(i)], Index(where, static_cast<size_t>(i)));
        if (positive && v[i] <= 0.0f) Fail(where, "sizes must be greater than 0");
        if (positive && v[i] > kMaxSize) Fail(where, "sizes must be at most " + std::to_string(static_cast<int>(kMaxSize)) + " m");
        if (!positive && std::fabs(v[i]) > kMaxPosition) {
            Fail(where, "must lie within " + std::to_string(static_cast<int>(kMaxPosition)) + " m of the origin");
        }
    }
    return v;
}

// The fallback is returned as it is, without the range checks.
engine::Vec3 LevelJsonReader::Vector(const Json& parent, const char* key, const std::string& where,
                                     engine::Vec3 fallback, bool positive) const {
    const auto it = parent.find(key);
    return it == parent.end() ? fallback : Vector(*it, Join(where, key), positive);
}

engine::Vec4 LevelJsonReader::Colour(const Json& parent, const char* key, const std::string& where,
                                     engine::Vec4 fallback) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    const std::string at = Join(where, key);
    if (!it->is_string()) Fail(at, "must be a colour text \"#rrggbb\"");
    const std::string s = it->get<std::string>();
    if (s.size() != 7 || s[0] != '#') Fail(at, "must be a colour text \"#rrggbb\", not " + Quote(s));
    // Six hex digits and nothing else: no sign, no space, no "0x".
    const auto digit = [](char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    // The loop sets only the first three components; the fourth keeps its value from here.
    engine::Vec4 c{1.0f};
    // Digit pairs sit at 1-2, 3-4 and 5-6, which the length check above guarantees. "#ff8000"
    // gives 255/255 = 1, 128/255 = about 0.5 and 0.
    for (int i = 0; i < 3; ++i) {
        const int high = digit(s[1 + static_cast<size_t>(i) * 2]);
        const int low = digit(s[2 + static_cast<size_t>(i) * 2]);
        if (high < 0 || low < 0) Fail(at, "must be a colour text \"#rrggbb\", not " + Quote(s));
        c[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return c;
}

// Both ends count as on the line: 0 and `trackLength` itself are accepted.
float LevelJsonReader::Along(const Json& parent, const char* key, const std::string& where, float trackLength) const {
    const float at = Required(parent, key, where);
    if (at < 0.0f || at > trackLength) {
        Fail(Join(where, key), "lies off the main line (0 to " + std::to_string(static_cast<int>(trackLength)) + " m)");
    }
    return at;
}

TrackSegment LevelJsonReader::Segment(const Json& j, const std::string& where) const {
    Object(j, where);
    CheckKeys(j, where, {"straight", "curve"});
    // Equal answers mean both keys or neither. Past this check exactly one exists, which the
    // lookup of "curve" below needs: operator[] on a const object must not be given a missing key.
    if (j.contains("straight") == j.contains("curve")) {
        Fail(where, "must be either {\"straight\": length} or {\"curve\": {...}}");
    }
    TrackSegment s;
    if (j.contains("straight")) {
        s.length = Positive(j, "straight", where, 0.0f);
        if (s.length > kMaxTrackLength) Fail(Join(where, "straight"), "is longer than a line may be");
        return s;
    }
    const std::string at = Join(where, "curve");
    const Json& c = Object(j["curve"], at);
    CheckKeys(c, at, {"radius", "degrees"});
    s.curve = true;
    s.radius = Required(c, "radius", at);
    if (s.radius < kMinRadius) Fail(Join(at, "radius"), "must be at least " + std::to_string(static_cast<int>(kMinRadius)) + " m");
    s.degrees = Required(c, "degrees", at);
    // A turn of exactly 180 either way passes; 0 would be no curve. A curve's length is not
    // limited here, only in the total that Segments keeps.
    if (s.degrees == 0.0f || std::fabs(s.degrees) > 180.0f) {
        Fail(Join(at, "degrees"), "must be a turn of up to 180 degrees either way");
    }
    return s;
}

std::vector<TrackSegment> LevelJsonReader::Segments(const Json& j, const std::string& where) const {
    List(j, where);
    if (j.empty()) Fail(where, "must hold at least one straight or curve");
    std::vector<TrackSegment> segments;
    double length = 0.0;
    for (size_t i = 0; i < j.size(); ++i) {
        segments.push_back(Segment(j[i], Index(where, i)));
        length += segments.back().Length();
        // Tested after each segment, so reading stops at the first one that goes over: with three
        // straights of 12000 m the total reaches 36000 at the third and fails.
        if (length > kMaxTrackLength) {
            Fail(where, "lay more than " + std::to_string(static_cast<int>(kMaxTrackLength)) + " m of track");
        }
    }
    return segments;
}

}  // namespace game
