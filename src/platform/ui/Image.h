#pragma once
// A picture (sprite) or a plain colour filling its element's rectangle.
// Sliced images keep the sprite's border unstretched (rounded panels and
// buttons of any size); `preserveAspect` fits the sprite inside the rectangle.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Vec4 colour, SpritePtr sprite = nullptr) : sprite_(std::move(sprite)) {
        colour_ = colour;
        type_ = sprite_ && sprite_->HasBorder() ? ImageType::Sliced : ImageType::Simple;
    }

    const SpritePtr& GetSprite() const { return sprite_; }
    /// Null: plain colour.
    void SetSprite(SpritePtr sprite) {
        sprite_ = std::move(sprite);
        Changed();
    }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) {
        type_ = type;
        Changed();
    }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) {
        preserveAspect_ = on;
        Changed();
    }
    /// Canvas units per sprite pixel of a sliced border (1 by default).
    float BorderScale() const { return borderScale_; }
    void SetBorderScale(float scale) {
        borderScale_ = scale > 0.0f ? scale : 1.0f;
        Changed();
    }

    void Emit(const UiSpace& space, float groupAlpha, UiDrawContext& ctx) override;

protected:
    /// The picture's pixels (a texture given new pixels may have a new size).
    std::uint64_t ContentVersion() const override {
        return sprite_ && sprite_->GetTexture() ? sprite_->GetTexture()->Version() : 0;
    }

private:
    void EmitSliced(const UiSpace& space, Vec4 colour, UiDrawList& list) const;

    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    float borderScale_ = 1.0f;
};

}  // namespace engine
