#pragma once
// A flat level with a track, the reference train and its driver, run in 60 Hz frames.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/systems/EngineSystems.h"
#include "level/ReferenceDriver.h"
#include "scenes/kit/ReferenceTrain.h"
#include "scenes/kit/TrackBuilder.h"
#include "level/TrackPath.h"

namespace track_test {

using namespace engine;
using namespace game;

class TrackFixture : public ::testing::Test {
protected:
    TrackFixture() {
        AddHeadlessSystems(engine_);
        engine_.Scenes().Register("Track", [](Scene&) {});
        engine_.Scenes().LoadScene("Track");
    }

    Scene& GetScene() { return *engine_.Scenes().ActiveScene(); }

    /// Rail bed, walls along `path` and the train with its front `front` metres along it.
    void Lay(const TrackPath& path, float front, bool walls = true) {
        TrackBuilder builder(GetScene());
        builder.RailBed();
        if (walls) builder.GuideWalls(path, "Walls");
        PlaceTrain(path, front);
    }
    void PlaceTrain(const TrackPath& path, float front) {
        train_ = BuildReferenceTrain(GetScene(), path, front);
        driver_ = train_.root->AddComponent<ReferenceDriver>();
        driver_->SetTrain(train_.locomotive, train_.driveWheels, train_.wheels);
    }

    /// Runs 60 Hz frames for `seconds`, calling `each()` after every frame; stops early when it returns false.
    template <typename Fn>
    void Run(double seconds, Fn&& each) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(1.0 / 60.0);
            if (!each()) return;
        }
    }
    void Run(double seconds) {
        Run(seconds, [] { return true; });
    }

    Vec3 LocoPosition() const { return train_.locomotive->Position(); }
    float LocoUp() const { return (train_.locomotive->Rotation() * Vec3(0, 1, 0)).y; }
    /// Every car upright and within `tolerance` metres of the centre line.
    bool OnTrack(const TrackPath& path, float tolerance = 0.4f) const {
        for (Rigidbody* car : train_.cars) {
            if (path.DistanceTo(car->Position()) > tolerance) return false;
            if ((car->Rotation() * Vec3(0, 1, 0)).y < 0.9f) return false;
        }
        return true;
    }

    Engine engine_;
    Train train_;
    ReferenceDriver* driver_ = nullptr;
};

}  // namespace track_test
