#pragma once
// The one list of what a run of the engine is made of: the services (screen,
// settings, save store, browser, device clock, run report, quit request, the
// player's notices, HTTP, picture decoding, ...) and the frame systems in the order their hooks run (UI,
// renderer when there is one, input, physics, tweens, sound, the store's watch,
// the notices on screen). The app builds every run from it and every test
// fixture that needs a run's engine builds from AddHeadlessSystems, so a new
// engine service or system is added here once and both get it:
//
//   - a service: a field of RunServices (its default is the headless or
//     recording form tests use) and one line in AddRunServices;
//   - a frame system: a line in AddFrameSystems at its place in the order, and
//     a field of FrameSystems when callers need to reach it.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Settings.h"

namespace engine {

class AdsService;
class Analytics;
class AudioSystem;
class Browser;
class DeviceClock;
class Engine;
class HttpClient;
class InputSystem;
class KeyValueStore;
class PhysicsSystem;
class PictureDecoder;
class RenderSystem;
class RunReport;
class TweenSystem;
class UiSystem;

/// The services of a run. Every field left empty gets the form a headless run
/// and the tests use.
struct RunServices {
    int screenWidth = 1280;
    int screenHeight = 720;
    Settings settings;
    std::shared_ptr<KeyValueStore> store;    ///< empty: an in-memory store
    std::shared_ptr<Browser> browser;        ///< empty: a recording browser (opens nothing)
    std::shared_ptr<DeviceClock> clock;      ///< empty: the system's local time, settable
    std::shared_ptr<RunReport> report;       ///< empty: a new, empty report
    std::shared_ptr<Analytics> analytics;    ///< empty: a recording form (keeps the events in memory)
    std::shared_ptr<AdsService> ads;         ///< empty: none registered (the app installs its backend)
    std::shared_ptr<HttpClient> http;        ///< empty: a scripted client without replies (offline)
    std::shared_ptr<PictureDecoder> pictures;  ///< empty: the inline form (decodes in the call)
    std::string assetsFolder;                ///< empty: the resources keep their folder
};

/// Registers every service of `services` with the engine (see RunServices for
/// what an empty field becomes). Call before the first scene loads.
void AddRunServices(Engine& engine, RunServices services = {});

/// Where the frame systems come from in this run.
struct FrameSystemsOptions {
    /// Adds the renderer right after the UI, which then fills its draw list;
    /// empty in headless runs (the UI keeps no draw list).
    std::function<RenderSystem&(Engine&)> addRenderer;
    /// The sound system; empty: a silent one.
    std::unique_ptr<AudioSystem> audio;
};

/// The frame systems of a run, as added.
struct FrameSystems {
    UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;  ///< null in headless runs
    InputSystem* input = nullptr;
    PhysicsSystem* physics = nullptr;
    TweenSystem* tweens = nullptr;
    AudioSystem* audio = nullptr;
};

/// Adds the frame systems in their order; the input system picks and projects
/// scene objects through the current camera. Call once per engine.
FrameSystems AddFrameSystems(Engine& engine, FrameSystemsOptions options = {});

/// A headless run's engine: the services (defaults as in RunServices) and the
/// frame systems without a renderer and with silent sound, exactly as
/// `--headless` builds them.
FrameSystems AddHeadlessSystems(Engine& engine, RunServices services = {});

}  // namespace engine
