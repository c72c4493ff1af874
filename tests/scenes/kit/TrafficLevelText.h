#pragma once
// Level files for the traffic tests: traffic sections made a whole level.

#include <string>

namespace traffic_test {

/// `sections` (a JSON object holding traffic sections, and perhaps its own
/// "track") as a whole level file: a straight main line of `trackLength` metres
/// unless it brings its own, the train's front at 10 m and an end station at 60 m.
/// Text that is not a JSON object stays as malformed as it was.
inline std::string LevelWith(const std::string& sections, float trackLength = 900.0f) {
    std::string head = R"({"train": {"front": 10}, "endStation": {"at": 60, "length": 40})";
    if (sections.find("\"track\"") == std::string::npos) {
        head += R"(, "track": {"segments": [{"straight": )" + std::to_string(trackLength) + "}]}";
    }
    const size_t open = sections.find('{');
    if (open == std::string::npos) return head + ", " + sections;
    const size_t next = sections.find_first_not_of(" \n\t", open + 1);
    const bool empty = next != std::string::npos && sections[next] == '}';
    return head + (empty ? "" : ", ") + sections.substr(open + 1);
}

}  // namespace traffic_test
