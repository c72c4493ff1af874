/*
 * Answers questions about a loaded level from its plain data: the turn a junction wants, the
 * station the run ends at, and the main line's length and shape. Nothing is cached, so each call
 * reflects the data as it stands.
 */
#include "level/LevelData.h"

namespace game {

// A junction that is not to be taken wants 0, whatever its turn says.
int JunctionData::WantedTurn() const {
    if (!take) return 0;
    return turn == turnmode::RIGHT ? 1 : turn == turnmode::LEFT ? -1 : 0;
}

// The first match in list order wins.
const JunctionData* TrafficData::EndStationJunction() const {
    for (const JunctionData& j : junctions) {
        if (j.leadsTo == JunctionData::LeadsTo::EndStation) return &j;
    }
    return nullptr;
}

float LevelData::TrackLength() const {
    float total = 0.0f;
    for (const TrackSegment& s : segments) total += s.Length();
    return total;
}

const StructureData* LevelData::Valley() const {
    for (const StructureData& s : structures) {
        if (s.Spans()) return &s;
    }
    return nullptr;
}

const StationData& LevelData::FinalStation() const {
    const JunctionData* branch = traffic.EndStationJunction();
    return branch != nullptr ? branch->station : endStation;
}

TrackPath LevelData::MainLine() const {
    // The data holds the heading in degrees and the pose takes radians. The height profile is
    // applied once the path is laid.
    TrackPath path = TrackPath::Laid(TrackPose{startPosition, startHeading * engine::kDegToRad}, segments);
    path.Raise(profile);
    return path;
}

}  // namespace game
