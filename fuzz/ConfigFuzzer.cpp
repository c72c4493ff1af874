// The remote configuration as the menu reads it: the input is served as the
// configuration document, and ReadXML parses it, reads this game's entry and
// starts its picture loaders (whose addresses go nowhere) over a few frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "online/ReadXML.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/systems/EngineSystems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::GetLogger().SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    engine::ResetProcessState();
    {
        engine::Engine engine;
        auto http = std::make_shared<engine::ScriptedHttpClient>();
        http->Route("https://fuzz.test/zelkor/zelkor.xml",
                    {200, std::string(reinterpret_cast<const char*>(data), size), "", 0.0});
        engine::RunServices services;
        services.http = http;
        services.settings.config_host = "fuzz.test";
        engine::AddHeadlessSystems(engine, std::move(services));
        const bool portrait = size % 2 == 1;
        engine.Scenes().Register("Menu", [portrait](engine::Scene& scene) {
            scene.CreateObject("ReadXML")->AddComponent<game::ReadXML>()->isPortrait = portrait;
        });
        engine.Scenes().LoadScene("Menu");
        for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);
        engine.Scenes().UnloadAll();
    }
    engine::ResetProcessState();
    return 0;
}
