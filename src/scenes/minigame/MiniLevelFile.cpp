/*
 * Turns the JSON text of a mini-level into MiniLevelData, or into an error message that names the
 * offending place. ParseMiniLevelData parses the text and hands the root to a Reader, which first
 * builds the track network and then reads the things that stand on it, because their places are
 * checked against the finished lines. A check that fails leaves by LevelDataError straight to
 * ParseMiniLevelData, so the code after a Fail call relies on that condition being ruled out.
 */
#include "scenes/minigame/MiniLevelFile.h"

#include <cmath>

#include "scenes/kit/LevelJsonReader.h"

namespace game {

namespace {

using Json = nlohmann::json;

/// Ends of lines that should meet may be apart by this much (units).
constexpr float kJoinSlack = 0.05f;

// What a toy board may hold, so that any board the reader takes builds in a few
// megabytes and runs its frames in a few milliseconds: the shipped boards hold
// at most 11 lines, 183 units of track and 4 spawn points.
constexpr size_t kMaxLines = 64;
constexpr size_t kMaxPieces = 64;                 ///< of one line
constexpr float kMaxTrackUnits = 2000.0f;         ///< all lines together (about ten tables' worth)
constexpr float kMaxCurveDegrees = 360.0f;        ///< of one piece
constexpr int kMaxReleases = 12;                  ///< kinds of train released, all spawn points together
constexpr size_t kMaxSignals = 32;
constexpr size_t kMaxFinishes = 12;
constexpr size_t kMaxObstacles = 32;
constexpr size_t kMaxHouses = 64;
constexpr size_t kMaxTrees = 256;

class Reader {
public:
    // Warnings go straight into the result being built, so those raised before a failure are still
    // in it; the result has to outlive the reader.
    Reader(MiniLevelParseResult& out, const std::string& source) : r_(out.warnings, source) {}

    MiniLevelData Read(const Json& root) {
        r_.Object(root, "");
        r_.CheckKeys(root, "", {"level", "total_train", "star_time", "lines", "spawns", "signals", "finishes",
                                "obstacles", "hint", "tutorial", "houses", "trees"});
        MiniLevelData d;
        d.level = r_.Integer(root, "level", "level", 1, 1, 99);
        d.totalTrain = r_.Integer(root, "total_train", "total_train", 1, 1, 99);
        d.starTime = r_.Positive(root, "star_time", "star_time", 60.0f);
        ReadLines(root, *d.network);
        int releases = 0;
        // The list is capped at kMaxReleases too, since a spawn point must release at least one
        // kind and a thirteenth could not pass the count below.
        for (const auto& [i, j] : Items(root, "spawns", static_cast<size_t>(kMaxReleases))) {
            const std::string w = LevelJsonReader::Index("spawns", i);
            r_.CheckKeys(j, w, {"line", "at", "small", "large", "very_long"});
            MiniSpawnData s;
            s.place = Place(j, w, *d.network);
            s.small = r_.Integer(j, "small", w + ".small", 0, 0, 600);
            s.large = r_.Integer(j, "large", w + ".large", 0, 0, 600);
            s.veryLong = r_.Integer(j, "very_long", w + ".very_long", 0, 0, 600);
            if (s.small + s.large + s.veryLong == 0) r_.Fail(w, "releases no kind of train");
            // Counts kinds, not the values given: small 3, large 1 and very_long 0 add 2 to the
            // total kept over the spawn points.
            releases += (s.small > 0 ? 1 : 0) + (s.large > 0 ? 1 : 0) + (s.veryLong > 0 ? 1 : 0);
            if (releases > kMaxReleases) {
                r_.Fail("spawns", "release more than " + std::to_string(kMaxReleases) + " kinds of train together");
            }
            d.spawns.push_back(s);
        }
        // Needed because Items gives an empty list for a missing key; the same goes for the
        // finishes below.
        if (d.spawns.empty()) r_.Fail("spawns", "a level needs a spawn point");
        for (const auto& [i, j] : Items(root, "signals", kMaxSignals)) {
            const std::string w = LevelJsonReader::Index("signals", i);
            r_.CheckKeys(j, w, {"line", "at", "red", "side", "guards"});
            MiniSignalData s;
            s.place = Place(j, w, *d.network);
            s.red = r_.Flag(j, "red", w + ".red", false);
            s.right = r_.Right(j, w, true);
            if (j.contains("guards")) s.guards = Point(j.at("guards"), w + ".guards");
            d.signals.push_back(s);
        }
        for (const auto& [i, j] : Items(root, "finishes", kMaxFinishes)) d.finishes.push_back(Place(j, LevelJsonReader::Index("finishes", i), *d.network));
        if (d.finishes.empty()) r_.Fail("finishes", "a level needs a finish");
        for (const auto& [i, j] : Items(root, "obstacles", kMaxObstacles)) d.obstacles.push_back(Place(j, LevelJsonReader::Index("obstacles", i), *d.network));
        if (root.contains("hint")) d.hint = Place(root.at("hint"), "hint", *d.network);
        d.tutorial = r_.Flag(root, "tutorial", "tutorial", false);
        for (const auto& [i, j] : Items(root, "houses", kMaxHouses)) {
            const std::string w = LevelJsonReader::Index("houses", i);
            r_.CheckKeys(j, w, {"at", "size", "turn", "colour"});
            MiniHouseData h;
            h.at = Point(j.at("at"), w + ".at");
            // The struct's own defaults are passed as fallbacks, so a house that gives just its
            // place keeps the size and colour MiniHouseData sets.
            h.size = r_.Vector(j, "size", w + ".size", h.size, true);
            h.turn = r_.Number(j, "turn", w + ".turn", 0.0f);
            h.colour = r_.Colour(j, "colour", w + ".colour", h.colour);
            d.houses.push_back(h);
        }
        for (const auto& [i, j] : Items(root, "trees", kMaxTrees)) d.trees.push_back(Point(j, LevelJsonReader::Index("trees", i)));
        return d;
    }

private:
    // Lists the entries of an optional array together with their indices, which the callers put
    // into messages. A missing key gives an empty list, so a caller that needs entries has to
    // check for that itself.
    std::vector<std::pair<size_t, Json>> Items(const Json& root, const char* key, size_t maxItems) const {
        std::vector<std::pair<size_t, Json>> out;
        if (!root.contains(key)) return out;
        const Json& list = r_.List(root.at(key), key, maxItems);
        for (size_t i = 0; i < list.size(); ++i) out.emplace_back(i, list[i]);
        return out;
    }

    engine::Vec3 Point(const Json& j, const std::string& where) const {
        const Json& list = r_.List(j, where);
        if (list.size() != 2) r_.Fail(where, "give a board point as [x, y]");
        return BoardPoint(r_.Number(list[0], where + "[0]"), r_.Number(list[1], where + "[1]"));
    }

    // Reads a spot on the track as a line id and a distance along that line. A missing id is read
    // as empty, which matches no line because ReadLines refuses empty ids.
    LinePlace Place(const Json& j, const std::string& where, const ToyNetwork& net) const {
        r_.Object(j, where);
        LinePlace p;
        const std::string id = r_.Text(j, "line", where + ".line", "");
        p.line = net.FindLine(id);
        if (p.line < 0) r_.Fail(where + ".line", "no line '" + id + "'");
        p.at = r_.NonNegative(j, "at", where + ".at", 0.0f);
        const float length = net.lines[static_cast<size_t>(p.line)].path.Length();
        if (p.at > length) r_.Fail(where + ".at", "line '" + id + "' is only " + std::to_string(length) + " long");
        return p;
    }

    // Fills the network in two passes over the same list. The first appends one line per entry, in
    // order, so entry i and net.lines[i] belong together; the second pass relies on that.
    void ReadLines(const Json& root, ToyNetwork& net) {
        if (!root.contains("lines")) r_.Fail("lines", "a level needs its lines");
        const Json& list = r_.List(root.at("lines"), "lines", kMaxLines);
        float track = 0.0f;
        // First the geometry, in order (a line may start where an earlier one ends) ...
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string w = LevelJsonReader::Index("lines", i);
            const Json& j = r_.Object(list[i], w);
            r_.CheckKeys(j, w, {"id", "start", "heading", "after", "pieces", "next", "switch", "end"});
            ToyNetwork::Line line;
            line.id = r_.Text(j, "id", w + ".id", "");
            // The new line is not in the network yet, so a hit from FindLine means that an earlier
            // line has taken the id.
            if (line.id.empty() || net.FindLine(line.id) >= 0) r_.Fail(w + ".id", "give each line its own id");
            ToyPose start;
            // The after key wins over start and heading and takes over the earlier line's end
            // pose, so the two meet exactly. It settles the geometry alone: the earlier line still
            // needs a next or a switch to lead here.
            if (j.contains("after")) {
                const std::string after = r_.Text(j, "after", w + ".after", "");
                const int from = net.FindLine(after);
                if (from < 0) r_.Fail(w + ".after", "no earlier line '" + after + "'");
                start = net.lines[static_cast<size_t>(from)].path.End();
            } else {
                if (!j.contains("start")) r_.Fail(w, "give the line a start or the line it comes after");
                start.position = Point(j.at("start"), w + ".start");
                start.heading = r_.Number(j, "heading", w + ".heading", 0.0f) * engine::kDegToRad;
            }
            line.path = ToyLine(start);
            if (!j.contains("pieces")) r_.Fail(w + ".pieces", "a line needs at least one piece");
            const Json& pieces = r_.List(j.at("pieces"), w + ".pieces", kMaxPieces);
            for (size_t k = 0; k < pieces.size(); ++k) {
                const std::string pw = LevelJsonReader::Index(w + ".pieces", k);
                const Json& p = r_.List(pieces[k], pw);
                // The empty test comes first because p[0] on an empty constant list is undefined;
                // an empty kind then falls through to the refusal below.
                const std::string kind = p.empty() || !p[0].is_string() ? "" : p[0].get<std::string>();
                if (kind == "straight" && p.size() == 2) {
                    line.path.Straight(PositiveNumber(p[1], pw + "[1]"));
                } else if (kind == "curve" && p.size() == 3) {
                    const float degrees = r_.Number(p[1], pw + "[1]");
                    if (std::fabs(degrees) > kMaxCurveDegrees) r_.Fail(pw + "[1]", "turns more than a full circle");
                    line.path.Curve(degrees, PositiveNumber(p[2], pw + "[2]"));
                } else {
                    r_.Fail(pw, "a piece is [\"straight\", length] or [\"curve\", degrees, radius]");
                }
                // Checked after each piece so that the message names the one that goes too far:
                // with 1990 units in earlier lines, a piece that brings this line to 11 makes 2001
                // and is refused.
                if (track + line.path.Length() > kMaxTrackUnits) {
                    r_.Fail(pw, "the lines lay more than " + std::to_string(static_cast<int>(kMaxTrackUnits)) +
                                    " units of track together");
                }
            }
            // Added once the line is complete; adding it piece by piece would count the line twice
            // in the check above.
            track += line.path.Length();
            // An empty list of pieces skips the loop and is caught here by its zero length.
            if (line.path.Length() <= 0.0f) r_.Fail(w + ".pieces", "a line needs at least one piece");
            net.lines.push_back(std::move(line));
        }
        // ... then the joins, which may name later lines.
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string w = LevelJsonReader::Index("lines", i);
            const Json& j = list[i];
            ToyNetwork::Line& line = net.lines[i];
            // An entry that gives several endings uses the first one found in the order next,
            // switch, end.
            if (j.contains("next")) {
                line.end = ToyNetwork::EndKind::Line;
                line.next = Join(net, line, r_.Text(j, "next", w + ".next", ""), w + ".next");
            } else if (j.contains("switch")) {
                const Json& s = r_.Object(j.at("switch"), w + ".switch");
                r_.CheckKeys(s, w + ".switch", {"route1", "route2"});
                ToyNetwork::Switch sw;
                // Names count from 1 and indices from 0: the first switch is Switch1, and its
                // trunk stores index 0, which is why line.sw is set before the push.
                sw.name = "Switch" + std::to_string(net.switches.size() + 1);
                sw.trunk = static_cast<int>(i);
                sw.route1 = Join(net, line, r_.Text(s, "route1", w + ".switch.route1", ""), w + ".switch.route1");
                sw.route2 = Join(net, line, r_.Text(s, "route2", w + ".switch.route2", ""), w + ".switch.route2");
                line.end = ToyNetwork::EndKind::Switch;
                line.sw = static_cast<int>(net.switches.size());
                net.switches.push_back(sw);
            } else {
                // The words buffer and exit share the Buffer kind and differ in the exit flag; a
                // line that names no ending gets a buffer.
                line.end = ToyNetwork::EndKind::Buffer;
                const std::string end = r_.Text(j, "end", w + ".end", "buffer");
                if (end != "buffer" && end != "exit") r_.Fail(w + ".end", "a line ends in \"buffer\" or \"exit\"");
                line.exit = end == "exit";
            }
        }
    }

    float PositiveNumber(const Json& j, const std::string& where) const {
        const float v = r_.Number(j, where);
        // Written as a negation so that NaN, which fails the comparison, is refused too.
        if (!(v > 0.0f)) r_.Fail(where, "must be greater than 0");
        return v;
    }

    /// The index of line `id`, which must start where `from` ends.
    int Join(ToyNetwork& net, const ToyNetwork::Line& from, const std::string& id, const std::string& where) {
        const int to = net.FindLine(id);
        if (to < 0) r_.Fail(where, "no line '" + id + "'");
        ToyNetwork::Line& next = net.lines[static_cast<size_t>(to)];
        const engine::Vec3 gap = next.path.Start().position - from.path.End().position;
        // With a slack of 0.05, a gap of 0.04 joins and one of 0.06 is refused; neither path is
        // moved to close the gap.
        if (glm::length(gap) > kJoinSlack) {
            r_.Fail(where, "line '" + id + "' starts " + std::to_string(glm::length(gap)) + " away from the end of '" +
                               from.id + "'");
        }
        if (next.previous < 0) next.previous = net.FindLine(from.id);
        return to;
    }

    LevelJsonReader r_;
};

}  // namespace

// Reports malformed JSON and refused data through the result instead of letting those exceptions
// out. On failure error is set and level stays as it was constructed, because Read is left before
// the assignment.
MiniLevelParseResult ParseMiniLevelData(const std::string& text, const std::string& source) {
    MiniLevelParseResult out;
    try {
        const Json root = Json::parse(text);
        Reader reader(out, source);
        out.level = reader.Read(root);
    } catch (const Json::exception& e) {
        // The parser's words end with what it read last, which may be a whole long
        // text: they are cut to where, and at most 80 characters of that.
        std::string what = e.what();
        if (what.size() > 160) what = what.substr(0, 160) + "...";
        out.error = source + ": not JSON (" + what + ")";
    } catch (const LevelDataError& e) {
        out.error = source + ": " + e.what();
    }
    return out;
}

}  // namespace game
