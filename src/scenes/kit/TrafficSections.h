#pragma once
// The traffic sections' part of the level reader (junctions, signals, traffic,
// alarm cars, road vehicles, hints); the level reader calls it once the main
// line is known.

#include "level/LevelData.h"
#include "scenes/kit/LevelJsonReader.h"

namespace game {

/// Reads the traffic sections of `root` into `out` with the level reader's
/// checks, its `warnings` and its `source`; distances along the main line must
/// lie within its `trackLength` metres. Throws LevelDataError.
void ReadTrafficSections(std::vector<std::string>& warnings, const std::string& source,
                         const LevelJsonReader::Json& root, float trackLength, TrafficData& out);

/// A station's "stopBoard" (metres short of the platform's far end, within the platform).
float ReadStopBoard(const LevelJsonReader& r, const LevelJsonReader::Json& station, const std::string& where,
                    const StationData& read);

}  // namespace game
