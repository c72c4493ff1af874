/*
 * Compares the train's speed with the limits along the route, shows the one that matters on the
 * sign, records overspeed and throws the train off a sharp curve. Each Update finds the front,
 * asks InForce and Coming for their limits, does the counting and the throw, and ends in Show. The
 * throw comes before the sign is chosen, since it hides the sign and ends the update. counted_
 * carries over between frames so that one overspeed is counted once.
 */
#include "level/SpeedLimitWatch.h"

#include <algorithm>
#include <string>

#include "core/RunState.h"
#include "level/ReadOut.h"
#include "level/RunRecord.h"
#include "level/TrainController.h"
#include "level/TrainManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

const SpeedLimitWatch::Limit* SpeedLimitWatch::InForce(float front) const {
    const Limit* lowest = nullptr;
    for (const Limit& l : limits) {
        // A limit holds until the rear has left it: from 100 to 300 with a train 60 long, it
        // applies to fronts from 100 to 360. Where limits overlap the lowest wins.
        if (front >= l.from && front <= l.to + trainLength && (lowest == nullptr || l.speed < lowest->speed)) lowest = &l;
    }
    return lowest;
}

const SpeedLimitWatch::Limit* SpeedLimitWatch::Coming(float front) const {
    const Limit* now = InForce(front);
    const Limit* next = nullptr;
    for (const Limit& l : limits) {
        if (l.from <= front || l.from - front > kWarnFrom) continue;
        // With 80 in force, a 100 ahead is passed over and a 60 is kept; with none in force, any
        // limit near enough qualifies.
        if (now != nullptr && l.speed >= now->speed) continue;
        // The lowest first (a 60 just past an overspeed point's 150 is the one to brake for), then the nearest.
        if (next == nullptr || l.speed < next->speed || (l.speed == next->speed && l.from < next->from)) next = &l;
    }
    return next;
}

engine::Vec3 SpeedLimitWatch::Outward(float along) const {
    if (map == nullptr) return engine::Vec3(0.0f);
    const float before = std::max(0.0f, along - kCurveProbe);
    const float after = std::min(map->route.Length(), along + kCurveProbe);
    engine::Vec3 a = map->route.PoseAt(before).Forward();
    engine::Vec3 b = map->route.PoseAt(after).Forward();
    a.y = 0.0f;
    b.y = 0.0f;
    if (glm::length(a) <= 0.0f || glm::length(b) <= 0.0f) return engine::Vec3(0.0f);
    // The heading turns towards the curve's centre: outward is the other way.
    const engine::Vec3 turn = glm::normalize(b) - glm::normalize(a);
    // Headings (0, 0, 1) then (1, 0, 0) give a turn of (1, 0, -1), so outward is about (-0.71, 0,
    // 0.71). A zero vector means too straight to throw.
    if (glm::length(turn) < kCurveTurn) return engine::Vec3(0.0f);
    return -glm::normalize(turn);
}

void SpeedLimitWatch::Update() {
    TrainManager* train = TrainManager::instance.Get();
    const TrainController* controls = controller.Get();
    const engine::Rigidbody* body = ReadOut::TrainBody();
    if (body == nullptr || map == nullptr || RunState::IsGameOver() || (controls != nullptr && controls->IsPopUpShown())) {
        Show(nullptr, 0.0f, false);
        return;
    }
    const RouteMap::Where where = map->Locate(body->Position());
    const float front = where.along + locomotiveHalfLength;
    const Limit* now = where.onRoute ? InForce(front) : nullptr;
    const Limit* coming = where.onRoute ? Coming(front) : nullptr;
    const bool over = now != nullptr && train->speed > now->speed;
    if (now != nullptr && now->counted) {
        const std::int32_t by = train->speed - now->speed;
        RunRecord* record = RunRecord::instance.Get();
        if (by > kOvershootMargin && !counted_) {
            counted_ = true;
            if (record != nullptr) ++record->limitOvershoots;
        }
        if (record != nullptr) record->worstOvershoot = std::max(record->worstOvershoot, by);
    }
    // Released only once the speed is back within the limit or no limit applies, so hovering about
    // the margin adds one overshoot, not many.
    if (!over) counted_ = false;
    if (now != nullptr && now->hard && train->speed > now->speed + kThrowMargin) {
        const engine::Vec3 outward = Outward(where.along);
        // Without a sideways direction the train stays on the track, and the test runs again next
        // frame.
        if (glm::length(outward) > 0.0f) {
            train->OnThrownFromCurve(outward);
            Show(nullptr, 0.0f, false);
            return;
        }
    }
    // Over the limit in force, that is what the sign shows; otherwise the lower one coming.
    if (coming != nullptr && !over) {
        Show(coming, coming->from - front, false);
    } else {
        Show(now, 0.0f, over);
    }
}

void SpeedLimitWatch::Show(const Limit* limit, float toIt, bool over) {
    over_ = over;
    if (sign != nullptr && sign->ActiveSelf() != (limit != nullptr)) sign->SetActive(limit != nullptr);
    // Done before the return below, so the speed loses its warning colour when the sign goes.
    if (speedText != nullptr) speedText->SetColour(over ? overColour : engine::Vec4(1.0f));
    if (limit == nullptr) return;
    if (figure != nullptr) {
        figure->SetText(std::to_string(limit->speed));
        figure->SetColour(over ? engine::Vec4(1.0f) : ink);
    }
    if (face != nullptr) face->SetColour(over ? overColour : faceColour);
    if (ahead != nullptr) {
        // The way to it while the read-out has metres to give (not "in 0 m" at the board).
        const std::string metres = ReadOut::Metres(toIt);
        // The texts are compared, not the numbers, so a distance that merely reads as zero is left
        // out too.
        const std::string way = toIt > 0.0f && metres != ReadOut::Metres(0.0f) ? "in " + metres : "";
        ahead->SetText(limit->hard ? (way.empty() ? "sharp curve" : "sharp curve\n" + way) : way);
    }
}

}  // namespace game
