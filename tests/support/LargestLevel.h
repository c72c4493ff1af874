#pragma once
// A level file at every limit the level reader keeps: the longest main line and
// branches, a line that climbs and falls all along, and the most of everything a
// list may hold. The reader and the level
// budget must take it (so the limits agree with each other), and bench_level
// measures how long it takes to build.

#include <string>

namespace test_support {

inline std::string LargestLevelJson() {
    std::string j = R"({"name": "Largest", "levelTime": 36000, "track": {"start": {"position": [9999, 0, -9999], "heading": 0},
      "segments": [)";
    // 15 pieces of 1995 m: 29.9 km of main line.
    for (int i = 0; i < 15; ++i) {
        j += std::string(i ? "," : "") + R"({"straight": 1900}, {"curve": {"radius": 1000, "degrees": )" +
             (i % 2 ? std::string("-5.4") : std::string("5.4")) + "}}";
    }
    // 80 changes of grade: up, level, down and level again between each two junctions' reaches.
    j += R"(], "profile": {"grades": [)";
    for (int i = 0; i < 20; ++i) {
        const int at = 500 + i * 1400;
        j += std::string(i ? "," : "") + R"({"from": )" + std::to_string(at + 250) + R"(, "grade": 3}, {"from": )" +
             std::to_string(at + 500) + R"(, "grade": 0}, {"from": )" + std::to_string(at + 650) +
             R"(, "grade": -3}, {"from": )" + std::to_string(at + 900) + R"(, "grade": 0})";
    }
    j += R"(]}}, "train": {"front": 60}, "endStation": {"at": 29700, "length": 140, "name": "End"}, "stations": [)";
    for (int i = 0; i < 50; ++i) j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(200 + i * 500) + R"(, "length": 100})";
    j += R"(], "triggers": [)";
    for (int i = 0; i < 200; ++i) {
        j += std::string(i ? "," : "") + R"({"name": "OverspeedTrigger", "at": )" + std::to_string(100 + i * 140) + "}";
    }
    j += R"(], "obstacles": [)";
    for (int i = 0; i < 500; ++i) {
        j += std::string(i ? "," : "") + R"({"type": "block", "at": )" + std::to_string(100 + i * 55) + R"(, "offset": 40, "size": [2, 2, 2]})";
    }
    j += R"(], "passengers": {"count": 40}, "speedLimits": [)";
    for (int i = 0; i < 100; ++i) {
        j += std::string(i ? "," : "") + R"({"from": )" + std::to_string(i * 290) + R"(, "to": )" + std::to_string(i * 290 + 150) +
             R"(, "speed": 120})";
    }
    j += R"(], "cameraEffect": {"at": 890, "side": "right", "offset": 22, "height": 8},
      "scenery": {"seed": 7, "trees": {"count": 5000, "near": 14, "far": 400}, "buildings": [)";
    for (int i = 0; i < 500; ++i) {
        j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(50 + i * 59) + R"(, "offset": 60, "size": [20, 10, 20]})";
    }
    j += R"(], "roads": [)";
    for (int i = 0; i < 100; ++i) j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(150 + i * 290) + "}";
    j += R"(]}, "junctions": [)";
    for (int i = 0; i < 20; ++i) {
        j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(500 + i * 1400) +
             R"(, "side": "right", "segments": [{"curve": {"radius": 300, "degrees": 10}}, {"straight": 1400}]})";
    }
    j += R"(], "traffic": [)";
    for (int i = 0; i < 8; ++i) {
        j += std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) + R"(", "coaches": 8, "start": {"at": )" +
             std::to_string(300 + i * 1400) + R"(}, "points": [)";
        // Side by side, 30 m apart: the trains' routes keep apart.
        for (int p = 0; p < 200; ++p) {
            j += std::string(p ? "," : "") + "[" + std::to_string(p * 10) + ", 0, " + std::to_string(300 + 30 * i) + "]";
        }
        j += "]}";
    }
    j += R"(], "signals": [)";
    for (int i = 0; i < 50; ++i) {
        j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(400 + i * 580) + R"(, "enabler": {"train": "T)" +
             std::to_string(i % 8) + R"("}})";
    }
    j += R"(], "alarmCars": [)";
    for (int i = 0; i < 12; ++i) j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(450 + i * 2400) + "}";
    j += R"(], "roadVehicles": [)";
    for (int i = 0; i < 12; ++i) j += std::string(i ? "," : "") + R"({"at": )" + std::to_string(160 + i * 2400) + "}";
    j += R"(], "hints": {"triggers": [)";
    for (int i = 0; i < 50; ++i) j += std::string(i ? "," : "") + R"({"name": "BrakeTrigger", "at": )" + std::to_string(170 + i * 580) + "}";
    j += "]}}";
    return j;
}

}  // namespace test_support
