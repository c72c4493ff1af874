/*
 * Converts ownership between stored text and a list of entries, keeping no state of its own. Split
 * and Build are the two directions; Normalise and Beyond divide a split list at kEntryCount into
 * the fixed-size part and the untouched rest. Union splits both texts, merges them position by
 * position and builds the result without normalising it, so its length follows the longer input.
 */
#include "core/TrainOwnershipRecord.h"

#include <algorithm>

namespace game {

std::string TrainOwnershipRecord::Build(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += '#';
    }
    while (!text.empty() && text.back() == '#') text.pop_back();
    // Empty entries at the end vanish with their separators: {"1", "0", ""} grows to "1#0##" and
    // is returned as "1#0".
    return text;
}

std::vector<std::string> TrainOwnershipRecord::Split(const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::string::size_type begin = 0;
    while (true) {
        const std::string::size_type hash = text.find('#', begin);
        if (hash == std::string::npos) {
            // The text after the last '#' counts even when empty, so "1#0#" gives "1", "0" and "".
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, hash - begin));
        begin = hash + 1;
    }
}

std::vector<std::string> TrainOwnershipRecord::Normalise(const std::vector<std::string>& pieces) {
    std::vector<std::string> entries(kEntryCount, kNotOwned);
    for (size_t i = 0; i < entries.size() && i < pieces.size(); ++i) {
        if (pieces[i] == kOwned) entries[i] = kOwned;
    }
    entries[0] = kOwned;
    return entries;
}

std::vector<std::string> TrainOwnershipRecord::Initial() {
    std::vector<std::string> entries;
    entries.push_back(kOwned);
    for (int i = 1; i < kEntryCount; ++i) entries.push_back(kNotOwned);
    return entries;
}

std::vector<std::string> TrainOwnershipRecord::Beyond(const std::vector<std::string>& pieces) {
    // For a shorter list, begin() + kEntryCount would point past the end.
    if (pieces.size() <= static_cast<size_t>(kEntryCount)) return {};
    return {pieces.begin() + kEntryCount, pieces.end()};
}

std::string TrainOwnershipRecord::Union(const std::string& a, const std::string& b) {
    const std::vector<std::string> first = Split(a);
    const std::vector<std::string> second = Split(b);
    std::vector<std::string> joined(std::max(first.size(), second.size()));
    for (size_t i = 0; i < joined.size(); ++i) {
        const bool owned = (i < first.size() && first[i] == kOwned) || (i < second.size() && second[i] == kOwned);
        // Where `first` has run out, `second` still has an entry, because i stays below the longer
        // length: "1#0" with "0#1#0" gives "1#1#0".
        joined[i] = owned ? kOwned : (i < first.size() ? first[i] : second[i]);
    }
    return Build(joined);
}

}  // namespace game
