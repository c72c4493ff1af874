#pragma once
// Opacity and touch settings for a whole panel: its alpha multiplies every
// widget below it (nested groups multiply), and it can make the panel ignore
// touches or stop its controls from reacting.

#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
    /// Off: controls below are drawn as usual but do not react.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Off: touches pass through the panel to what lies below it (or the scene).
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
