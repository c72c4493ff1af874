/*
 * Assembles a run's engine in two steps: first the services, with a default for most of those left
 * empty, then the frame systems in a fixed order. The input system is handed two functions that
 * link screen points and scene objects through the current camera. Both look up the camera and the
 * screen size on each call, so they follow a camera switch or a resize without being set again.
 */
#include "platform/systems/EngineSystems.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/browser/RecordingBrowser.h"
#include "platform/clock/DeviceClock.h"
#include "platform/core/Notices.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchTarget.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreWatch.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/NoticeOverlay.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

/// How far a tap reaches into the scene, in metres.
constexpr float kTapReach = 5000.0f;

// Without a Screen service the size falls back to 1280 x 720, the same as the defaults in
// RunServices.
Vec2 ScreenSize(Engine& engine) {
    const Screen* screen = engine.GetServices().Get<Screen>();
    return screen ? Vec2(static_cast<float>(screen->width), static_cast<float>(screen->height)) : Vec2(1280, 720);
}

/// The object whose collider lies under a screen point, seen through the current camera.
/// The touch target whose reach holds `screenPoint` nearest to its anchor, or null.
GameObject* NearestTouchTarget(Engine& engine, const Camera& camera, Vec2 screenPoint) {
    Scene* scene = engine.Scenes().ActiveScene();
    if (scene == nullptr) return nullptr;
    std::vector<TouchTarget*> targets;
    scene->CollectObjectsOfType(targets);
    const Screen* screen = engine.GetServices().Get<Screen>();
    // Reach is given in dp and distances are in pixels, so this factor converts; without a screen
    // one dp counts as one pixel.
    const float perDp = screen != nullptr ? screen->PixelsPerDp() : 1.0f;
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (TouchTarget* t : targets) {
        if (!t->IsActiveAndEnabled()) continue;
        const Vec3 p = camera.WorldToScreenPoint(t->GetTransform().TransformPoint(t->anchor), ScreenSize(engine));
        // A depth of zero or less means the anchor is not in front of the camera, so its x and y
        // are no usable screen position.
        if (p.z <= 0.0f) continue;
        const float d = glm::length(Vec2(p.x, p.y) - screenPoint);
        // A radius of 24 dp at 2 pixels per dp reaches 48 pixels: a tap 48 away counts, one 49
        // away does not. `best` means nothing until a target is found, hence the null test beside
        // it. At equal distances the target collected first stays.
        if (d > t->radiusDp * perDp || (nearest != nullptr && d >= best)) continue;
        nearest = &t->GetGameObject();
        best = d;
    }
    return nearest;
}

// Touch targets are tried before the ray, so a target within reach wins even when another object's
// collider lies directly under the point. The ray decides only when no target is in reach, and
// null means that nothing was hit or there is no camera.
GameObject* PickSceneObject(Engine& engine, Vec2 screenPoint) {
    Camera* camera = Camera::Current(engine);
    if (camera == nullptr) return nullptr;
    if (GameObject* near = NearestTouchTarget(engine, *camera, screenPoint)) return near;
    const Ray ray = camera->ScreenPointToRay(screenPoint, ScreenSize(engine));
    const auto hit = Physics::Raycast(camera->GetGameObject().GetScene(), ray.origin, ray.direction, kTapReach);
    return hit && hit->collider ? &hit->collider->GetGameObject() : nullptr;
}

// Projects the object's own position, not a touch target's anchor. The result is empty without a
// camera or when the object is not in front of it, so callers must handle having no point.
std::optional<Vec2> ProjectSceneObject(Engine& engine, GameObject& object) {
    Camera* camera = Camera::Current(engine);
    if (camera == nullptr) return std::nullopt;
    const Vec3 p = camera->WorldToScreenPoint(object.GetTransform().Position(), ScreenSize(engine));
    if (p.z <= 0.0f) return std::nullopt;
    return Vec2(p.x, p.y);
}

// Takes a function rather than a finished default, so the default object is built only when
// `given` is empty.
template <typename T, typename Default>
std::shared_ptr<T> OrDefault(std::shared_ptr<T> given, Default makeDefault) {
    return given ? std::move(given) : makeDefault();
}

}  // namespace

// Takes `in` by value and moves its fields into the engine, so a caller who wants to keep using a
// service must hold its own shared pointer.
void AddRunServices(Engine& engine, RunServices in) {
    Services& services = engine.GetServices();
    auto screen = std::make_shared<Screen>();
    screen->width = in.screenWidth;
    screen->height = in.screenHeight;
    services.Set<Screen>(screen);
    services.Set<Settings>(std::make_shared<Settings>(std::move(in.settings)));
    services.Set<RunReport>(OrDefault(std::move(in.report), [] { return std::make_shared<RunReport>(); }));
    services.Set<KeyValueStore>(
        OrDefault(std::move(in.store), []() -> std::shared_ptr<KeyValueStore> { return std::make_shared<MemoryStore>(); }));
    services.Set<Browser>(
        OrDefault(std::move(in.browser), []() -> std::shared_ptr<Browser> { return std::make_shared<RecordingBrowser>(); }));
    services.Set<DeviceClock>(OrDefault(std::move(in.clock), [] { return std::make_shared<DeviceClock>(); }));
    services.Set<QuitRequest>(std::make_shared<QuitRequest>());
    services.Set<Notices>(std::make_shared<Notices>());
    services.Set<Analytics>(OrDefault(std::move(in.analytics),
                                      []() -> std::shared_ptr<Analytics> { return std::make_shared<RecordingAnalytics>(); }));
    // The one service here without a default: when none is given, nothing is registered, and code
    // that looks it up must expect that.
    if (in.ads) services.Set<AdsService>(std::move(in.ads));
    services.Set<HttpClient>(
        OrDefault(std::move(in.http), []() -> std::shared_ptr<HttpClient> { return std::make_shared<ScriptedHttpClient>(); }));
    services.Set<PictureDecoder>(OrDefault(std::move(in.pictures), []() -> std::shared_ptr<PictureDecoder> {
        return std::make_shared<InlinePictureDecoder>();
    }));
    if (!in.assetsFolder.empty()) engine.GetResources().SetAssetsFolder(in.assetsFolder);
}

// The order of the calls below sets the order in which the systems' hooks run, so moving a line
// changes what a system sees within a frame.
FrameSystems AddFrameSystems(Engine& engine, FrameSystemsOptions options) {
    FrameSystems systems;
    systems.ui = &engine.AddSystem(std::make_unique<UiSystem>());
    if (options.addRenderer) {
        systems.render = &options.addRenderer(engine);
    } else {
        // With no renderer there is nothing to consume the UI's draw list, so drawing is switched
        // off.
        systems.ui->SetDrawEnabled(false);
    }
    systems.input = &engine.AddSystem(std::make_unique<InputSystem>());
    systems.input->SetScenePicker(&PickSceneObject);
    systems.input->SetSceneProjector(&ProjectSceneObject);
    // Downloads and picture decodes finish at the start of the frame, before the routines that wait for them.
    engine.AddSystem(std::make_unique<HttpSystem>());
    engine.AddSystem(std::make_unique<PictureSystem>());
    systems.physics = &engine.AddSystem(std::make_unique<PhysicsSystem>());
    systems.tweens = &TweenSystem::Of(engine);
    systems.audio = &engine.AddSystem(options.audio ? std::move(options.audio) : AudioSystem::CreateNull());
    // Added before the overlay, so in a hook that both use, the watch updates its notices first.
    engine.AddSystem(std::make_unique<StoreWatch>());
    engine.AddSystem(std::make_unique<NoticeOverlay>());
    return systems;
}

// Services are registered before any system is added. The default options carry neither a renderer
// nor a sound system, which selects the headless branch and the silent audio.
FrameSystems AddHeadlessSystems(Engine& engine, RunServices services) {
    AddRunServices(engine, std::move(services));
    return AddFrameSystems(engine);
}

}  // namespace engine
