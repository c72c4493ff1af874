#pragma once
// Typed, checked reading of a level file's JSON: every value is read with the
// path of its field ("triggers[2].at"), so that a bad value fails with a reason
// that names it, and unknown keys become warnings. Failures throw
// LevelDataError, which the level reader catches at its top and turns into a
// "<source>: <field>: <reason>" error value — nothing escapes it.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "level/TrackPath.h"

namespace game {

/// A reason a level file cannot be read; its text is "<field>: <reason>".
struct LevelDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LevelJsonReader {
public:
    using Json = nlohmann::json;

    // What no level needs, refused so that any level the reader takes loads in
    // well under a second and in bounded memory.
    static constexpr float kMaxMagnitude = 100000.0f;   ///< any number (metres, seconds, degrees...)
    static constexpr float kMaxTrackLength = 30000.0f;  ///< the main line, and each branch, metres
    static constexpr float kMaxPosition = 10000.0f;     ///< a coordinate of the start or a waypoint, metres
    static constexpr float kMaxSize = 500.0f;           ///< a size along any axis, metres
    static constexpr float kMinRadius = 10.0f;          ///< of a curve, metres
    static constexpr size_t kMaxListItems = 500;        ///< entries of any list without a smaller limit
    /// Characters of any text (a name, a kind): the names show on the screen, some every frame.
    static constexpr size_t kMaxTextLength = 64;
    /// How much of a value a message quotes.
    static constexpr size_t kQuoteLength = 80;

    /// Warnings go to `warnings`, each starting with "<source>: ".
    LevelJsonReader(std::vector<std::string>& warnings, const std::string& source)
        : warnings_(warnings), source_(source) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    const Json& Object(const Json& j, const std::string& where) const;
    /// A list of at most `maxItems` entries.
    const Json& List(const Json& j, const std::string& where, size_t maxItems = kMaxListItems) const;
    /// Warns about keys of `j` that are not in `known`.
    void CheckKeys(const Json& j, const std::string& where, std::initializer_list<const char*> known) const;

    /// A finite number of at most kMaxMagnitude either way.
    float Number(const Json& j, const std::string& where) const;
    /// `parent[key]` as a number, or `fallback` when the key is absent.
    float Number(const Json& parent, const char* key, const std::string& where, float fallback) const;
    float Positive(const Json& parent, const char* key, const std::string& where, float fallback) const;
    float NonNegative(const Json& parent, const char* key, const std::string& where, float fallback) const;
    float Required(const Json& parent, const char* key, const std::string& where) const;
    int Integer(const Json& parent, const char* key, const std::string& where, int fallback, int min, int max) const;
    bool Flag(const Json& parent, const char* key, const std::string& where, bool fallback) const;
    /// At most kMaxTextLength characters.
    std::string Text(const Json& parent, const char* key, const std::string& where, const std::string& fallback) const;
    /// "side": "left" or "right"; true for "right".
    bool Right(const Json& parent, const std::string& where, bool fallback) const;
    /// A list of three numbers: sizes greater than 0 and at most kMaxSize with
    /// `positive`, else coordinates of at most kMaxPosition either way.
    engine::Vec3 Vector(const Json& j, const std::string& where, bool positive) const;
    engine::Vec3 Vector(const Json& parent, const char* key, const std::string& where, engine::Vec3 fallback,
                        bool positive) const;
    /// "#rrggbb".
    engine::Vec4 Colour(const Json& parent, const char* key, const std::string& where, engine::Vec4 fallback) const;
    /// A required distance along the main line of `trackLength` metres: from 0 to the line's length.
    float Along(const Json& parent, const char* key, const std::string& where, float trackLength) const;
    /// One track segment: {"straight": metres} or {"curve": {"radius": metres, "degrees": signed angle}}.
    TrackSegment Segment(const Json& j, const std::string& where) const;
    /// A list of at least one track segment, all together at most kMaxTrackLength long.
    std::vector<TrackSegment> Segments(const Json& j, const std::string& where) const;

    /// `text` between `mark`s, cut to its first kQuoteLength characters.
    static std::string Quote(const std::string& text, char mark = '"');

    static std::string Join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string Index(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

private:
    std::vector<std::string>& warnings_;
    const std::string& source_;
};

}  // namespace game
