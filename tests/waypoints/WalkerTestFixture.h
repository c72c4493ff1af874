#pragma once
// A headless engine with one scene for walker tests: builds paths from points,
// walkers on figures, and a recorder that notes the arrival messages it gets.
// Frames are 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "waypoints/MessageOptions.h"
#include "waypoints/PathManager.h"
#include "waypoints/WaypointManager.h"

/// Notes every "Arrive" message (with the waypoint number it carries) and the frame it came in.
class ArrivalRecorder final : public engine::Component {
public:
    struct Arrival {
        int waypoint;
        std::uint64_t frame;
    };
    std::vector<Arrival> arrivals;
    std::vector<std::string> notes;

    void Arrive(float waypoint) {
        arrivals.push_back({static_cast<int>(std::lround(waypoint)), GetEngine().Clock().FrameCount()});
    }
    void Note(const std::string& text) { notes.push_back(text); }
    std::vector<int> Order() const {
        std::vector<int> out;
        for (const Arrival& a : arrivals) out.push_back(a.waypoint);
        return out;
    }
    const engine::OperationTable* Operations() const override {
        static const engine::OperationTable table = [] {
            auto b = engine::OperationTable::For<ArrivalRecorder>();
            b.Add("Arrive", &ArrivalRecorder::Arrive).Add("Note", &ArrivalRecorder::Note);
            return std::move(b).Build();
        }();
        return &table;
    }
};

class WalkerTestFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        game::WaypointManager::ResetPaths();
        engine_.Scenes().Register("Test", [](engine::Scene&) {});
        engine_.Scenes().LoadScene("Test");
    }
    void TearDown() override { game::WaypointManager::ResetPaths(); }

    engine::Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }

    /// A path object named `name` with one waypoint child per point.
    game::PathManager& MakePath(const std::vector<engine::Vec3>& points, const char* name = "Path") {
        engine::GameObject* path = GetScene().CreateObject(name);
        auto* manager = path->AddComponent<game::PathManager>();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* w = GetScene().CreateObject("Waypoint" + std::to_string(i), path);
            w->GetTransform().SetPosition(points[i]);
            manager->waypoints.emplace_back(w);
        }
        return *manager;
    }

    /// A figure at `at` carrying a walker of type W on `path` (straight, speed 5 unless changed).
    template <typename W>
    W& MakeWalker(game::PathManager& path, const engine::Vec3& at = engine::Vec3(0.0f)) {
        engine::GameObject* figure = GetScene().CreateObject("Figure");
        figure->GetTransform().SetPosition(at);
        recorder_ = figure->AddComponent<ArrivalRecorder>();
        W* walker = figure->AddComponent<W>();
        walker->pathContainer = &path;
        walker->pathtype = engine::PathType::Straight;
        return *walker;
    }

    /// Sends "Arrive" with the waypoint's number at every waypoint.
    template <typename W>
    static void MarkArrivals(W& walker, size_t count) {
        walker._messages.clear();
        for (size_t i = 0; i < count; ++i) {
            game::MessageOptions m;
            m.AddSlot();
            m.message[0] = "Arrive";
            m.type[0] = game::MessageOptions::ValueType::Numeric;
            m.num[0] = static_cast<float>(i);
            walker._messages.push_back(m);
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Frames run until `done` holds (at most `limit`); the count.
    template <typename Fn>
    int FramesUntil(Fn done, int limit = 100000) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    static float Distance(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b); }

    engine::Engine engine_;
    ArrivalRecorder* recorder_ = nullptr;
};
