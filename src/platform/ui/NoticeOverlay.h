#pragma once
// Draws the engine's notices (Notices service) in the top left corner, over
// every scene and under nothing but the ads: one small card per notice, in the
// order they came, each named after its notice's id with its text in "NoticeText". The
// cards let every touch through. Timed notices age in real time, so a paused
// game still sees them go.

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

class NoticeOverlay final : public EngineSystem {
public:
    /// Canvas sort order: above every game canvas, below the ads.
    static constexpr int kSortOrder = 900;
    static constexpr const char* kTextName = "NoticeText";

    void AfterRoutines(Engine& engine, double dt) override;

private:
    void Rebuild(Engine& engine);

    int shownRevision_ = 0;
    Ref<GameObject> canvas_;
};

}  // namespace engine
