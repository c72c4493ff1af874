#pragma once
// The stored record of owned locomotives (key "TRAINS"): one entry per
// locomotive in garage order, "1" owned or "0" not, joined by "#".

#include <string>
#include <vector>

#include "core/SaveKeys.h"

namespace game {

class TrainOwnershipRecord {
public:
    TrainOwnershipRecord() = delete;

    static constexpr const char* kKey = SaveKeys::TRAINS.name;
    static constexpr int kEntryCount = 9;
    static constexpr const char* kOwned = "1";
    static constexpr const char* kNotOwned = "0";

    /// The record text of `entries`: each entry followed by "#", then every "#"
    /// at the end of the text removed.
    static std::string Build(const std::vector<std::string>& entries);
    /// The pieces of `text` split at every "#", in order; the empty text has none.
    static std::vector<std::string> Split(const std::string& text);
    /// Exactly kEntryCount entries read from `pieces` (a damaged store can hold
    /// more or fewer): missing entries are "0", extra ones are dropped, a piece
    /// other than "1" reads as "0", and the first locomotive, owned from the
    /// first run on and never given up, stays owned.
    static std::vector<std::string> Normalise(const std::vector<std::string>& pieces);
    /// The record of a first run: only the first locomotive owned.
    static std::vector<std::string> Initial();
    /// The pieces past the kEntryCount-th, as they are: entries this version
    /// does not know, kept so that a record written by a later version is stored
    /// whole again.
    static std::vector<std::string> Beyond(const std::vector<std::string>& pieces);
    /// The record texts `a` and `b` taken together: an entry owned in either is
    /// owned; every other entry is `a`'s where it has one, else `b`'s.
    static std::string Union(const std::string& a, const std::string& b);
};

}  // namespace game
