#pragma once
// The start-up component of the ads: when its scene starts it starts the ads
// service with the application key from the settings, and it forwards the app's
// pause state to the service. The scene data may place it in any scene; starting
// the service again is harmless.

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Engine;
}

namespace game {

class MyAppStart : public engine::Component {
public:
    /// The application key: 8 hexadecimal characters. Taken from the settings
    /// ("ads_app_key") at Start when the settings are registered.
    std::string appKey;

    void Start() override;

    /// The app went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    /// Hands the app's pause state to every MyAppStart of the loaded scenes;
    /// returns how many received it. Called by the app on losing or regaining focus.
    static int ForwardApplicationPause(engine::Engine& engine, bool paused);
};

}  // namespace game
