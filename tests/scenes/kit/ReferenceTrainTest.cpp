/*
 * Drives a physics-simulated train along tracks described by a path and checks where it goes and
 * how fast. The first tests need no engine: they check the path's own geometry, whose projections
 * the later tests rely on to measure progress. The driving tests then lay a line, put a train on
 * it, set a lever or brake and step the simulation at 60 frames a second, until a distance, speed
 * or time limit is met. Tests that compare several runs build a new engine for each run, so no
 * body or speed carries over from the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "TrackFixture.h"
#include "platform/systems/EngineSystems.h"

namespace track_test {
namespace {

/// An oval with straights of `straight` metres and half-circle ends of `radius`.
TrackPath Oval(float straight, float radius) {
    // Two right-hand half circles turn the heading through 360 degrees, so the path ends where it
    // began, facing the same way.
    TrackPath p;
    p.Straight(straight).Curve(radius, 180.0f).Straight(straight).Curve(radius, 180.0f);
    return p;
}

TEST(TrackPathTest, ChordsFollowTheCurvesAndCloseAnOval) {
    const TrackPath oval = Oval(100.0f, 60.0f);
    EXPECT_NEAR(oval.End().position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(oval.End().position.z, 0.0f, 1e-3f);
    // For these sizes the true perimeter is 200 + 377 = 577 m.
    EXPECT_NEAR(oval.Length(), 200.0f + 2.0f * engine::kPi * 60.0f, 0.5f);  // inscribed chords: a hair short
    for (const TrackChord& c : oval.Chords()) EXPECT_LE(c.length, TrackPath::kChordLength + 1e-4f);
    // A right turn from +z bears towards +x; the far straight runs back at x = 120.
    EXPECT_NEAR(oval.PoseAt(100.0f + engine::kPi * 60.0f + 50.0f).position.x, 120.0f, 1e-2f);
    // The first bend's centre is (60, 100), so this point is the top of the bend, 60 m beyond it.
    EXPECT_NEAR(oval.DistanceTo(Vec3(60.0f, 0.0f, 100.0f + 60.0f)), 0.0f, 0.1f);
    // Height must not count: with the 5 m of y included the distance would be about 5.8 rather
    // than 3.
    EXPECT_NEAR(oval.DistanceTo(Vec3(3.0f, 5.0f, 50.0f)), 3.0f, 1e-4f);
    EXPECT_NEAR(oval.Project(Vec3(1.0f, 0.0f, 40.0f)), 40.0f, 1e-4f);
}

TEST(TrackPathTest, NearestPointIsTheOneEveryChordWouldGive) {
    // Reverse curves, a line that comes back beside itself and a point far off
    // every chord: the projection must match a search over every chord.
    TrackPath line;
    line.Straight(90.0f).Curve(40.0f, 200.0f).Straight(50.0f).Curve(25.0f, -120.0f).Straight(7.0f);
    // The fixed seed lets a failing k be run again. The multiplication wraps at 32 bits, which is
    // well defined for unsigned values.
    std::uint32_t seed = 12345;
    auto random = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the division gives an
        // even fraction between 0 and 1.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int k = 0; k < 400; ++k) {
        const Vec3 p = k == 0 ? Vec3(-900.0f, 0.0f, 700.0f) : Vec3(random(-120.0f, 160.0f), 0.0f, random(-60.0f, 220.0f));
        float bestDistance = std::numeric_limits<float>::max();
        float bestAlong = 0.0f;
        float before = 0.0f;
        for (const TrackChord& c : line.Chords()) {
            const Vec3 d(p.x - c.start.x, 0.0f, p.z - c.start.z);
            // Clamping keeps the foot of the perpendicular on the chord: a point 3 m behind the
            // start gives t = 0, and so the distance to the start itself.
            const float t = std::clamp(glm::dot(d, c.Forward()), 0.0f, c.length);
            const Vec3 off = d - c.Forward() * t;
            const float dist = std::sqrt(off.x * off.x + off.z * off.z);
            // The strict comparison lets the earlier chord win a tie. At a joint this changes
            // nothing, as the end of one chord and the start of the next lie equally far along.
            if (dist < bestDistance) {
                bestDistance = dist;
                bestAlong = before + t;
            }
            before += c.length;
        }
        SCOPED_TRACE(k);
        EXPECT_NEAR(line.DistanceTo(p), bestDistance, 1e-4f);
        EXPECT_NEAR(line.Project(p), bestAlong, 1e-2f);
    }
}

TEST_F(TrackFixture, FullLeverOnAWideOvalReachesTopSpeedAndStaysOnTheTrack) {
    const TrackPath oval = Oval(300.0f, 160.0f);
    Lay(oval, 60.0f);
    driver_->lever = 1.0f;
    float top = 0.0f;
    int topReadout = 0;
    bool stayed = true;
    int frame = 0;
    Run(60.0, [&] {
        top = std::max(top, driver_->WheelSpeed());
        topReadout = std::max(topReadout, driver_->SpeedReadout());
        // Checked ten times a simulated second, about 3.2 m apart at 32 m/s. In between, stayed
        // keeps its last value.
        if (++frame % 6 == 0) stayed = OnTrack(oval);
        return stayed;
    });
    std::printf("top speed %.2f m/s, read-out %d\n", top, topReadout);
    EXPECT_TRUE(stayed) << "left the track at " << frame / 60.0 << " s";
    EXPECT_GT(top, 30.0f);
    EXPECT_LT(top, 33.0f);
    // The read-out runs on its own scale: 33 m/s is about 119 km/h, yet more than 150 is expected
    // here.
    EXPECT_GT(topReadout, 150);
}

TEST_F(TrackFixture, FullLeverThroughReverseCurvesReachesTheEndOfTheLine) {
    TrackPath line;
    // The opposite 50 degree curves cancel, so the last straight runs parallel to the first. The
    // whole line is about 582 m long.
    line.Straight(60.0f).Curve(150.0f, 50.0f).Straight(60.0f).Curve(150.0f, -50.0f).Straight(200.0f);
    Lay(line, 20.0f);
    driver_->lever = 1.0f;
    bool stayed = true;
    bool reached = false;
    int frame = 0;
    Run(60.0, [&] {
        if (++frame % 6 == 0) stayed = OnTrack(line);
        // Stopping 10 m short keeps the locomotive from running off the end, which would look like
        // leaving the track.
        reached = line.Project(LocoPosition()) > line.Length() - 10.0f;
        return stayed && !reached;
    });
    EXPECT_TRUE(stayed) << "left the track at " << frame / 60.0 << " s";
    EXPECT_TRUE(reached) << "got to " << line.Project(LocoPosition()) << " of " << line.Length() << " m";
}

TEST_F(TrackFixture, OnlyRealOverspeedTipsTheTrainInATightCurve) {
    struct Case {
        float lever;
        bool staysOn;
    };
    // 60 m curve: about 15 m/s at lever 0.7 holds; top speed (32 m/s, 17 m/s² sideways) tips it over.
    for (const Case c : {Case{0.7f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.lever);
        Engine engine;
        AddHeadlessSystems(engine);
        engine.Scenes().Register("Curve", [](Scene&) {});
        engine.Scenes().LoadScene("Curve");
        Scene& scene = *engine.Scenes().ActiveScene();
        TrackPath line;
        line.Straight(500.0f).Curve(60.0f, 90.0f).Straight(100.0f);
        TrackBuilder builder(scene);
        builder.RailBed();
        builder.GuideWalls(line, "Walls");
        // This goes into the fixture's train_, not a local, because LocoPosition() and OnTrack()
        // take no train as argument.
        train_ = BuildReferenceTrain(scene, line, 20.0f);
        auto* driver = train_.root->AddComponent<ReferenceDriver>();
        driver->SetTrain(train_.locomotive, train_.driveWheels, train_.wheels);
        driver->lever = c.lever;
        bool stayed = true;
        for (int i = 0; i < 60 * 60 && stayed && line.Project(LocoPosition()) < line.Length() - 20.0f; ++i) {
            engine.Frame(1.0 / 60.0);
            if (i % 6 == 0) stayed = OnTrack(line);
        }
        EXPECT_EQ(stayed, c.staysOn);
        // The loop also ends after 60 s, so a train that stalled on the rails would count as
        // staying on. Asking for the distance as well rules that out.
        if (stayed) {
            EXPECT_GT(line.Project(LocoPosition()), line.Length() - 20.0f);
        }
    }
}

TEST_F(TrackFixture, TrainTakesWhicheverLineTheJunctionHasEnabled) {
    enum class Switch { Never, AtStart, OnTheApproach };
    for (const Switch when : {Switch::Never, Switch::AtStart, Switch::OnTheApproach}) {
        const bool branch = when != Switch::Never;
        SCOPED_TRACE(static_cast<int>(when));
        Engine engine;
        AddHeadlessSystems(engine);
        engine.Scenes().Register("Junction", [](Scene&) {});
        engine.Scenes().LoadScene("Junction");
        Scene& scene = *engine.Scenes().ActiveScene();
        TrackPath approach;
        approach.Straight(60.0f);
        // Both lines start at the approach's end, so distances along either are measured from the
        // switch.
        TrackPath through(approach.End());
        through.Straight(160.0f);
        TrackPath diverging(approach.End());
        diverging.Curve(150.0f, 15.0f).Straight(120.0f);
        TrackBuilder builder(scene);
        builder.RailBed();
        builder.GuideWalls(approach, "Approach");
        Junction junction = builder.BuildJunction(through, diverging, "Junction");
        EXPECT_GT(junction.switchChords, 5u);
        junction.SetBranch(when == Switch::AtStart);
        const Train train = BuildReferenceTrain(scene, approach, 30.0f);
        auto* driver = train.root->AddComponent<ReferenceDriver>();
        driver->SetTrain(train.locomotive, train.driveWheels, train.wheels);
        driver->lever = 0.7f;
        // Run until the locomotive is 100 m past the switch.
        const Vec3 switchPoint = approach.End().position;
        bool approaching = true;
        for (int i = 0; i < 60 * 30 && (approaching || glm::distance(train.locomotive->Position(), switchPoint) < 100.0f);
             ++i) {
            engine.Frame(1.0 / 60.0);
            // Using z alone works because the approach runs straight along +z. The switch is at z
            // = 60, so the change comes once the locomotive's position passes z = 43.
            const float front = train.locomotive->Position().z + 2.0f;
            if (approaching && front > switchPoint.z - 15.0f) {
                approaching = false;
                if (when == Switch::OnTheApproach) junction.SetBranch(true);  // as a junction's trigger would
            }
        }
        const TrackPath& taken = branch ? diverging : through;
        const TrackPath& other = branch ? through : diverging;
        for (Rigidbody* car : train.cars) {
            EXPECT_LT(taken.DistanceTo(car->Position()), 0.3f) << car->GetGameObject().Name();
            // The lines are 3 m apart only some 30 m past the switch (150 m radius), so the last
            // car must be well clear of it too.
            EXPECT_GT(other.DistanceTo(car->Position()), 3.0f) << car->GetGameObject().Name();
        }
        // Fails if the loop ran out of its 30 s before the locomotive had gone far enough.
        EXPECT_GT(taken.Project(train.locomotive->Position()), 90.0f);
    }
}

TEST_F(TrackFixture, WithTheLeverAtZeroTheBodysDragBringsTheTrainToRest) {
    TrackPath line;
    line.Straight(2000.0f);
    Lay(line, 20.0f);
    driver_->lever = 0.7f;
    Run(15.0);
    // Without real speed to lose, the coasting check below would pass trivially.
    ASSERT_GT(driver_->WheelSpeed(), 8.0f);
    driver_->lever = 0.0f;
    double t = 0.0;
    Run(40.0, [&] {
        t += 1.0 / 60.0;
        return driver_->WheelSpeed() > 0.02f;
    });
    EXPECT_LE(driver_->WheelSpeed(), 0.02f);
    EXPECT_LT(t, 35.0);
    const float restAt = line.Project(LocoPosition());
    Run(5.0);
    // A train still creeping in either direction would shift the projection during these 5 s.
    EXPECT_NEAR(line.Project(LocoPosition()), restAt, 0.1f);  // stays at rest
    EXPECT_TRUE(OnTrack(line));
}

TEST_F(TrackFixture, BrakesFromTopSpeedStopTheTrainSoonerThanCoasting) {
    // Coasting and braking from the same top speed, on the same line.
    float distances[2] = {0.0f, 0.0f};
    for (int braking = 0; braking < 2; ++braking) {
        Engine engine;
        AddHeadlessSystems(engine);
        engine.Scenes().Register("Line", [](Scene&) {});
        engine.Scenes().LoadScene("Line");
        Scene& scene = *engine.Scenes().ActiveScene();
        TrackPath line;
        line.Straight(2500.0f);
        TrackBuilder builder(scene);
        builder.RailBed();
        builder.GuideWalls(line, "Walls");
        const Train train = BuildReferenceTrain(scene, line, 20.0f);
        auto* driver = train.root->AddComponent<ReferenceDriver>();
        driver->SetTrain(train.locomotive, train.driveWheels, train.wheels);
        driver->lever = 1.0f;
        for (int i = 0; i < 60 * 30 && driver->WheelSpeed() < 31.5f; ++i) engine.Frame(1.0 / 60.0);
        // Both runs must start from the same speed for their distances to compare, so a train that
        // never gets there ends the test.
        ASSERT_GE(driver->WheelSpeed(), 31.5f);
        const float from = line.Project(train.locomotive->Position());
        driver->lever = 0.0f;
        driver->braking = braking == 1;
        for (int i = 0; i < 60 * 60 && driver->WheelSpeed() > 0.5f; ++i) engine.Frame(1.0 / 60.0);
        EXPECT_LE(driver->WheelSpeed(), 0.5f);
        distances[braking] = line.Project(train.locomotive->Position()) - from;
    }
    std::printf("from 31.5 m/s to 0.5 m/s: coasting %.0f m, braking %.0f m\n", distances[0], distances[1]);
    EXPECT_LT(distances[1], distances[0]);
    EXPECT_GT(distances[1], 20.0f);
    // From v² / 2d, the two bounds allow a mean deceleration between about 1.7 m/s² (300 m) and 25
    // m/s² (20 m).
    EXPECT_LT(distances[1], 300.0f);
}

}  // namespace
}  // namespace track_test
