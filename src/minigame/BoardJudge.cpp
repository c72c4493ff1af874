/*
 * Works out on the track network which trains approach a signal or switch, and whether a signal
 * should be red to keep two trains off its guarded point. SetLevel must run first, since it fills
 * the signal, finish and route tables that the queries index. Cars takes a snapshot of the scene's
 * cars, which the caller passes on to WaitingAt and WantsRed. WayTo walks from a car forward to a
 * place, Ahead from a signal forward to a car, both along the routes the board has set.
 */
#include "minigame/BoardJudge.h"

#include <algorithm>
#include <cmath>

#include "minigame/AddForce.h"
#include "minigame/RailGuide.h"
#include "minigame/SignalManagerPaperTrain.h"
#include "minigame/SwithchManager.h"
#include "minigame/ToyCars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

/// An engine this near a signal's place (along the line, behind it) is waiting at it.
constexpr float kWaitingReach = 2.6f;

// Length in the ground plane; height is ignored, so a car's y offset does not affect the distance
// tests.
float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

void BoardJudge::SetLevel(const MiniLevelData& level, std::vector<SwithchManager*> switches,
                          std::vector<SignalManagerPaperTrain*> signals) {
    level_ = level;
    const ToyNetwork& net = *level_.network;
    finishLines_.assign(net.lines.size(), false);
    for (const LinePlace& f : level_.finishes) finishLines_[static_cast<size_t>(f.line)] = true;
    switches_.clear();
    for (SwithchManager* s : switches) switches_.emplace_back(s);
    // Route 1 stays the choice when it reaches a finish or when neither route does; 2 is chosen
    // only when route 1 fails and route 2 succeeds.
    wantedRoutes_.assign(net.switches.size(), 1);
    for (size_t i = 0; i < net.switches.size(); ++i) {
        std::vector<int> seen;
        wantedRoutes_[i] = 1;
        if (!ReachesFinish(net.switches[i].route1, seen)) {
            // The failed search left its lines in `seen`; without clearing, a line shared by both
            // routes would look like a loop and make route 2 fail too.
            seen.clear();
            if (ReachesFinish(net.switches[i].route2, seen)) wantedRoutes_[i] = 2;
        }
    }
    signals_.clear();
    // Signals pair with the level's entries by position, so both lists must be in the same order;
    // extras in the longer one are ignored.
    for (size_t i = 0; i < signals.size() && i < level_.signals.size(); ++i) {
        Guarded g;
        g.signal = signals[i];
        g.place = level_.signals[i].place;
        g.hasPoint = level_.signals[i].guards.has_value();
        if (g.hasPoint) g.point = *level_.signals[i].guards;
        g.signalAt = net.lines[static_cast<size_t>(g.place.line)].path.PoseAt(g.place.at).position;
        signals_.push_back(g);
    }
}

std::vector<BoardJudge::Car> BoardJudge::Cars(engine::Scene& scene) {
    std::vector<AddForce*> forces;
    scene.CollectObjectsOfType(forces);
    std::vector<Car> cars;
    cars.reserve(forces.size());
    for (AddForce* f : forces) {
        cars.push_back({f, f->GetGameObject().GetComponent<RailGuide>(), f->GetGameObject().Parent()});
    }
    return cars;
}

// Follows the track from `line` and tries both routes at each switch, whatever way it is set now.
// `seen` holds the lines already walked, so a closed loop ends in false instead of running
// forever.
bool BoardJudge::ReachesFinish(int line, std::vector<int>& seen) const {
    const ToyNetwork& net = *level_.network;
    while (line >= 0) {
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) return false;
        seen.push_back(line);
        if (finishLines_[static_cast<size_t>(line)]) return true;
        const ToyNetwork::Line& l = net.lines[static_cast<size_t>(line)];
        if (l.end == ToyNetwork::EndKind::Switch) {
            const ToyNetwork::Switch& sw = net.switches[static_cast<size_t>(l.sw)];
            // Route 1 gets its own copy, so the lines it visits in vain do not block route 2.
            std::vector<int> copy = seen;
            if (ReachesFinish(sw.route1, copy)) return true;
            return ReachesFinish(sw.route2, seen);
        }
        line = l.end == ToyNetwork::EndKind::Line ? l.next : -1;
    }
    return false;
}

// Track distance from the car to `place`, or -1 when the car is not placed or the place is not
// met. A car at 3 on a line of length 10, with the place at 4 on the next line, gives 7 + 4 = 11.
// The limit is tested before each line, so a result may exceed kLookAhead.
float BoardJudge::WayTo(const LinePlace& place, const Car& car) const {
    if (car.guide == nullptr || !car.guide->Placed()) return -1.0f;
    const ToyNetwork& net = *level_.network;
    const std::vector<int> routes = car.guide->board ? car.guide->board->Routes() : std::vector<int>{};
    int line = car.guide->Line();
    float s = car.guide->Along();
    float travelled = 0.0f;
    while (line >= 0 && travelled < kLookAhead) {
        // The 0.01 tolerance lets a car standing on the place count as arriving, with distance 0.
        // A car further past it walks on and matches only if the track leads round again.
        if (line == place.line && s <= place.at + 0.01f) return travelled + std::max(0.0f, place.at - s);
        travelled += net.lines[static_cast<size_t>(line)].path.Length() - s;
        line = net.Following(line, routes);
        s = 0.0f;
    }
    return -1.0f;
}

bool BoardJudge::HeadingFor(size_t index, const Car& car) const { return WayTo(signals_[index].place, car) >= 0.0f; }

float BoardJudge::WayToSignal(size_t index, const Car& car) const { return WayTo(signals_[index].place, car); }

float BoardJudge::WayToSwitch(size_t index, const Car& car) const {
    const ToyNetwork::Switch& sw = level_.network->switches.at(index);
    // The points of a switch lie at the far end of its trunk line.
    const LinePlace points{sw.trunk, level_.network->lines[static_cast<size_t>(sw.trunk)].path.Length()};
    return WayTo(points, car);
}

// The reverse of WayTo: starts at the signal and is true once the walk meets the car at or beyond
// the starting position.
bool BoardJudge::Ahead(size_t index, const Car& car) const {
    if (car.guide == nullptr || !car.guide->Placed() || !car.guide->board) return false;
    const ToyNetwork& net = *level_.network;
    const std::vector<int> routes = car.guide->board->Routes();
    int line = signals_[index].place.line;
    float s = signals_[index].place.at;
    float travelled = 0.0f;
    while (line >= 0 && travelled < kLookAhead) {
        if (line == car.guide->Line() && car.guide->Along() >= s) return true;
        travelled += net.lines[static_cast<size_t>(line)].path.Length() - s;
        line = net.Following(line, routes);
        s = 0.0f;
    }
    return false;
}

GameObject* BoardJudge::WaitingAt(size_t index, const std::vector<Car>& cars) const {
    const LinePlace& target = signals_[index].place;
    for (const Car& c : cars) {
        if (!c.force->isEngine || c.force->TrainStart || c.guide == nullptr) continue;
        // With the signal at 10, a halted engine at 8 is waiting (2 is under 2.6), while one at 7
        // is not.
        if (c.guide->Line() == target.line && c.guide->Along() <= target.at + 0.01f &&
            target.at - c.guide->Along() < kWaitingReach) {
            return c.train;
        }
    }
    return nullptr;
}

bool BoardJudge::WantsRed(size_t index, const std::vector<Car>& cars) const {
    const Guarded& g = signals_[index];
    if (!g.hasPoint) return false;
    // Lower indices have priority, so of two trains waiting for the same point only the later
    // signal's is held by this rule. Points less than 0.5 apart count as the same.
    for (size_t j = 0; j < index; ++j) {
        GameObject* waiting = WaitingAt(j, cars);
        if (waiting == nullptr || !signals_[j].hasPoint) continue;
        if (Flat(signals_[j].point - g.point) < 0.5f) return true;  // an earlier signal's train goes first
    }
    // Only a train on its way to this signal needs it red (a train counts as on
    // its way until its last car has passed); its length says how long it takes
    // to clear the guarded point once it goes.
    std::vector<const GameObject*> own;
    float trainLength = -1.0f;
    for (const Car& c : cars) {
        if (!HeadingFor(index, c) || c.train == nullptr) continue;
        if (std::find(own.begin(), own.end(), c.train) == own.end()) own.push_back(c.train);
        // The train's children are taken as its cars: four of them give three spacings plus one
        // car length.
        const float length = ToyCars::kSpacing * static_cast<float>(c.train->GetTransform().ChildCount() - 1) +
                             ToyCars::kLength;
        trainLength = std::max(trainLength, length);
    }
    // Still negative when no car is heading here, so the signal can stay green.
    if (trainLength < 0.0f) return false;
    for (const Car& c : cars) {
        // A train whose engine is already running through the signal's volume is let go:
        // stopping it there would leave its next car running into it.
        if (!c.force->isEngine || !c.force->TrainStart || c.guide == nullptr) continue;
        if (std::find(own.begin(), own.end(), c.train) == own.end()) continue;
        if (c.guide->Line() == g.place.line && c.guide->Along() > g.place.at - kCommitted) return false;
    }
    // How far the own train must go until its tail has cleared the point: 3 from signal to point
    // and a length of 4 give 7 plus kMargin. A foreign car farther away than that is not waited
    // for.
    const float reach = Flat(g.point - g.signalAt) + trainLength + kMargin;
    for (const Car& c : cars) {
        if (std::find(own.begin(), own.end(), c.train) != own.end()) continue;
        // A train ahead on this signal's own way that keeps going leaves the point before
        // ours comes; one that stands there would be run into.
        if (Ahead(index, c)) {
            if (!c.force->TrainStart) return true;
            continue;
        }
        const Vec3 to = g.point - c.force->GetTransform().Position();
        const float distance = Flat(to);
        // Tested before motion, so a car standing on the point holds the signal as well.
        if (distance < kOccupied) return true;
        const bool moving = c.force->TrainStart && c.force->Speed > 0.0f;
        const Vec3 dir = c.force->Direction();
        // A positive dot product means the car is heading towards the point; one moving away no
        // longer matters.
        if (moving && distance < reach && dir.x * to.x + dir.z * to.z > 0.0f) return true;
    }
    return false;
}

}  // namespace game
