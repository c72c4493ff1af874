#pragma once
// A toy board at every limit the mini-level reader keeps: the most lines, track,
// spawn points, signals, finishes, obstacles, houses and trees it takes. The
// reader must take it, and its board must stay small to build and to run.

#include <string>

namespace test_support {

inline std::string LargestMiniLevelJson() {
    // 40 lines side by side, each 50 units: a straight, a curve out and back, a straight.
    std::string j = R"({"level": 1, "total_train": 99, "star_time": 600, "lines": [)";
    for (int i = 0; i < 40; ++i) {
        j += std::string(i ? "," : "") + R"({"id": "L)" + std::to_string(i) + R"(", "start": [-25, )" +
             std::to_string(-30 + 1.5 * i) +
             R"(], "heading": 0, "pieces": [["straight", 10], ["curve", 30, 10], ["curve", -30, 10], ["straight", 29.5279]], "end": "exit"})";
    }
    j += R"(], "spawns": [)";
    for (int i = 0; i < 12; ++i) j += std::string(i ? "," : "") + R"({"line": "L)" + std::to_string(i * 3) + R"(", "at": 0, "small": 4})";
    j += R"(], "signals": [)";
    for (int i = 0; i < 32; ++i) j += std::string(i ? "," : "") + R"({"line": "L)" + std::to_string(i) + R"(", "at": 20})";
    j += R"(], "finishes": [)";
    for (int i = 0; i < 12; ++i) j += std::string(i ? "," : "") + R"({"line": "L)" + std::to_string(i * 3) + R"(", "at": 45})";
    j += R"(], "obstacles": [)";
    for (int i = 0; i < 32; ++i) j += std::string(i ? "," : "") + R"({"line": "L)" + std::to_string(i + 8) + R"(", "at": 48})";
    j += R"(], "houses": [)";
    for (int i = 0; i < 64; ++i) {
        j += std::string(i ? "," : "") + "{\"at\": [" + std::to_string(-40 + (i % 16) * 5) + ", " + std::to_string(i < 32 ? 28 : -33) + "]}";
    }
    j += R"(], "trees": [)";
    for (int i = 0; i < 256; ++i) j += std::string(i ? "," : "") + "[" + std::to_string(-44 + (i % 64) * 1.4) + ", " + std::to_string(26 + i / 64) + "]";
    j += "]}";
    return j;
}

}  // namespace test_support
