/*
 * Sets up one car that shuttles on a road crossing the line. It takes the pose on the main line
 * where the road crosses, turns it into a direction out along the chosen half of the road, and
 * lays four waypoints there as a narrow closed loop. The car then gets its looks, a kinematic
 * body, a box collider and a VehicleWalker that follows those waypoints, so from then on the
 * walker does the driving and nothing here runs per frame.
 */
#include "scenes/level/RoadTraffic.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/SceneIds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/level/TrafficLooks.h"
#include "waypoints/PathManager.h"
#include "waypoints/VehicleWalker.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

engine::GameObject* BuildRoadVehicle(engine::Scene& scene, GameObject* parent, const RoadVehicleData& v,
                                     const TrackPath& mainLine, size_t index, unsigned seed) {
    const std::string name = "RoadVehicle" + std::to_string(index + 1);
    const TrackPose at = mainLine.PoseAt(v.at);
    // The road runs at `angle` to the line; its `right` half lies on the line's right.
    const float heading = at.heading + v.angle * engine::kPi / 180.0f;
    // The heading gives one of the road's two directions; it is flipped when it points to the
    // other side of the line than v.right asks for.
    Vec3 out(std::sin(heading), 0.0f, std::cos(heading));
    if ((glm::dot(out, at.Right()) > 0.0f) != v.right) out = -out;
    const Vec3 across(out.z, 0.0f, -out.x);  // a lane's sideways offset, keeping to the right of the way back
    const float sine = std::fabs(glm::dot(out, at.Right()));
    // kRoadStopLine is measured square to the line but stop runs along the road, so a slanting
    // road needs more: at 90 degrees it is 9 m, at 30 degrees 9 / 0.5 = 18 m. The floor of 0.3
    // caps it at 30 m for roads nearly parallel to the line.
    const float stop = kRoadStopLine / std::max(0.3f, sine);

    GameObject* path = scene.CreateObject(name + "_Path", parent);
    auto* manager = path->AddComponent<PathManager>();
    const Vec3 points[] = {at.position + out * v.length + across * 1.8f, at.position + out * stop + across * 1.8f,
                           at.position + out * stop - across * 1.8f, at.position + out * v.length - across * 1.8f};
    // The order of the points is the order of driving: in to the stop line on one side, 3.6 m
    // across, and out again on the other. closePath joins the last point to the first.
    for (int i = 0; i < 4; ++i) {
        GameObject* wp = scene.CreateObject(name + "_Point" + std::to_string(i), path);
        wp->GetTransform().SetPosition(points[i]);
        manager->waypoints.emplace_back(wp);
    }

    GameObject* car = scene.CreateObject(name, parent);
    car->SetTag(Tags::kObstacle);
    car->GetTransform().SetPositionAndRotation(points[0], glm::angleAxis(heading + engine::kPi, Vec3(0, 1, 0)));
    TrafficLooks::Car(scene, car, v.colour);
    car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(1.8f, 1.7f, 4.2f));
    // Half the box's height, so its underside lies level with the car's origin on the road.
    box->SetCenter(Vec3(0.0f, 0.85f, 0.0f));
    auto* walker = car->AddComponent<VehicleWalker>();
    walker->pathContainer = manager;
    walker->pathtype = engine::PathType::Straight;
    walker->looptype = VehicleWalker::LoopType::loop;
    walker->closePath = true;
    walker->orientToPath = true;
    walker->lockAxis = engine::Axes::X | engine::Axes::Z;
    walker->lookAhead = 0.01f;
    walker->speed = v.speed;
    walker->numberOfLoop = std::numeric_limits<std::int32_t>::max() - 1;
    walker->onStart = true;
    // The index gives each car a sequence of its own, while the same level seed repeats the same
    // draws.
    std::seed_seq walkerSeed{seed, 2u, static_cast<unsigned>(index)};
    walker->rand.seed(walkerSeed);
    return car;
}

}  // namespace game
