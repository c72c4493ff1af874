#pragma once
// The way to the end station, as a route indicator tells a driver: before each
// junction on the route the HUD names the way ("Harbour: keep right") from
// kShowFrom metres (or kShowSeconds at the train's speed, when that is farther;
// once named it stays, though the speed falls back) until the whole locomotive
// is through its volume (the junction acts while any of it is inside, so the
// next junction's way must not be chosen before), lit green once the choice on
// the turn controls is the way and amber while it is not. The driver makes the
// choice; nothing here makes it. Once the train is on a line that does not reach
// the end station, the wrong-line notice says so at once ("Wrong line: this
// siding ends in 300 m") and the guidance goes.
//
// Positions are metres along the route at the locomotive's front. Runs every
// frame while the level is not over.

#include <string>
#include <vector>

#include "level/RouteMap.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TrainController;

class RouteGuidance : public engine::Component {
public:
    static constexpr float kShowFrom = 350.0f;
    static constexpr float kShowSeconds = 20.0f;
    /// Metres past its volume that the locomotive's rear keeps a junction's way named.
    static constexpr float kClearMargin = 4.0f;

    /// A junction on the route: its trigger volume (metres along the route) and the way (−1, 0, +1).
    struct Junction {
        float from;
        float to;
        int turn;
    };

    // ---- scene data ----
    /// The level's controls (pop-ups shown, gear, turn choice); set by the level builder.
    engine::Ref<TrainController> controller;
    RouteMapPtr map;
    float locomotiveHalfLength = 4.5f;
    std::vector<Junction> junctions;
    /// The end station's name.
    std::string station;
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Image* face = nullptr;  ///< the card's colour: the way chosen or not
    engine::GameObject* wrongLine = nullptr;
    engine::Text* wrongLineText = nullptr;

    engine::Vec4 chosen{0.16f, 0.55f, 0.28f, 0.92f};
    engine::Vec4 notChosen{0.80f, 0.50f, 0.08f, 0.92f};

    /// "Harbour: keep right" for `turn` −1, 0 or +1; with `twoLines` the way goes on
    /// a line of its own, as the card shows it ("Harbour:\nkeep right").
    static std::string Way(const std::string& station, int turn, bool twoLines = false);
    /// "Wrong line: this siding ends in 300 m" (`siding` false: "this line").
    static std::string WrongLine(bool siding, float metresLeft);

    /// The train is on a line that does not reach the end station (as the last frame saw).
    bool OnWrongLine() const { return wrong_; }
    /// Metres from the locomotive's front to the end of that line.
    float WrongLineLeft() const { return left_; }

    void Update() override;

private:
    void Hide();

    bool wrong_ = false;
    float left_ = 0.0f;
    /// The junction whose way is shown (index in `junctions`), or −1.
    int named_ = -1;
};

}  // namespace game
