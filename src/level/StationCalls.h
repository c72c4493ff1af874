#pragma once
// The stations on the way, which the train may call at (it need not): once the
// whole train stands at a station's platform, a card asks for the doors
// ("Oasis: open the doors for the passengers"); with the doors open there for
// kServeSeconds the station is served, the card says so and the run's record
// keeps it (the complete card shows a line for it, which gives no star). Each
// station is served once.
//
// Passengers walk out on the side of the platform the train stands at, and stay
// where their walk ends instead of riding on beside the coaches.
//
// Positions are metres along the route at the locomotive's front. Runs every
// frame while the level is not over.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class StationStop;
class TrainController;

class StationCalls : public engine::Component {
public:
    /// Seconds the doors stay open at a standing train for a station to be served.
    static constexpr float kServeSeconds = 3.0f;
    /// The train stands below this speed, m/s.
    static constexpr float kStandSpeed = 0.3f;
    /// Seconds the card says a station was served.
    static constexpr double kServedSeconds = 4.0;

    struct Call {
        std::string name;
        float from = 0.0f;  ///< the platform, metres along the route
        float to = 0.0f;
        float side = 1.0f;  ///< +1 right of the line, −1 left
        bool served = false;
    };

    // ---- scene data ----
    engine::Ref<TrainController> controller;
    /// Where the locomotive's front is and how fast the train goes.
    engine::Ref<StationStop> stop;
    /// Metres from the locomotive's front to the end of its last coach.
    float trainLength = 40.0f;
    std::vector<Call> calls;
    /// The side of the end station's platform (+1 right, −1 left): where the
    /// passengers walk out unless the train stands at a station on the way.
    float endSide = 1.0f;
    engine::GameObject* card = nullptr;
    engine::Text* cardText = nullptr;

    /// "Served Oasis" / "Served Willow and Fernhill" / "Served Pier, Lookout and Cove"
    /// for the stations named, in order.
    static std::string ServedLine(const std::vector<std::string>& names);
    /// The card's words: asking for the doors at `name`, or `name` served.
    static std::string AskLine(const std::string& name);
    static std::string DoneLine(const std::string& name);

    /// The call whose platform the whole train stands at (as the last frame saw), or null.
    const Call* StandingAt() const { return standing_; }

    void Update() override;

private:
    void LetPassengersOff();
    /// Puts the paths of the passengers still aboard on `side` of the train.
    void WalkOutOn(float side);

    const Call* standing_ = nullptr;
    float open_ = 0.0f;
    bool told_ = false;
    float walkSide_ = 0.0f;
};

}  // namespace game
