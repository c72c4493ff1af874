/*
 * Keeps a canvas of notice cards in step with the Notices service. Each AfterRoutines call ticks
 * the service and compares its revision with the one last shown; on a difference the whole canvas
 * is destroyed and built anew. It lives in the persistent scene, and if the reference to it comes
 * back null while notices remain, it is built again.
 */
#include "platform/ui/NoticeOverlay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Notices.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiFactory.h"

namespace engine {

namespace {

const Vec4 kCard{0.16f, 0.12f, 0.06f, 0.92f};
const Vec4 kEdge{0.98f, 0.72f, 0.18f, 1.0f};
constexpr float kFontSize = 24.0f;
constexpr float kMaxWidth = 900.0f;
constexpr float kHeight = 52.0f;
constexpr float kGap = 10.0f;
constexpr float kMargin = 16.0f;

}  // namespace

void NoticeOverlay::AfterRoutines(Engine& engine, double /*dt*/) {
    Notices* notices = engine.GetServices().Get<Notices>();
    if (notices == nullptr) return;
    // Ticks before the revisions are compared, so a change made by the tick is drawn in the same
    // call.
    notices->Tick(engine.Clock().UnscaledDeltaTime());
    if (notices->Revision() != shownRevision_ || (!canvas_.Get() && !notices->Current().empty())) Rebuild(engine);
}

void NoticeOverlay::Rebuild(Engine& engine) {
    const Notices& notices = *engine.GetServices().Get<Notices>();
    shownRevision_ = notices.Revision();
    if (GameObject* old = canvas_.Get()) engine.Destroy(*old);
    canvas_.Reset();
    // With no notices there is no canvas; the emptiness test in AfterRoutines keeps that from
    // causing a rebuild on every call.
    if (notices.Current().empty()) return;
    Scene& scene = engine.Scenes().PersistentScene();
    Canvas* canvas = UiFactory::CreateCanvas(scene, "NoticeCanvas", kSortOrder);
    canvas_.Reset(&canvas->GetGameObject());
    // Offsets run upwards from the top left corner, so cards go down with falling y: -16, then -16
    // - 62 = -78.
    float y = -kMargin;
    for (const Notices::Notice& notice : notices.Current()) {
        // As wide as its text needs (about half an em a letter), so it covers little.
        const float width = std::min(kMaxWidth, 56.0f + 0.5f * kFontSize * static_cast<float>(notice.text.size()));
        Image* edge = UiFactory::CreatePanel(scene, notice.id, &canvas->GetGameObject(),
                                             RectLayout::Anchored(Anchor::kTopLeft, Vec2(kMargin, y), Vec2(width, kHeight), Anchor::kTopLeft),
                                             kEdge, 18);
        edge->SetRaycastTarget(false);
        Image* card = UiFactory::CreatePanel(scene, "NoticeCard", &edge->GetGameObject(),
                                             RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(width - 6.0f, kHeight - 6.0f)),
                                             kCard, 16);
        card->SetRaycastTarget(false);
        Text* text = UiFactory::CreateText(scene, kTextName, &card->GetGameObject(),
                                           RectLayout::Anchored(Anchor::kCenter, Vec2(0.0f), Vec2(width - 40.0f, kHeight - 6.0f)),
                                           notice.text, kFontSize, Vec4(1.0f, 0.93f, 0.75f, 1.0f));
        text->SetRaycastTarget(false);
        y -= kHeight + kGap;
    }
}

}  // namespace engine
