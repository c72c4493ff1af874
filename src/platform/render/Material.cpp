/*
 * Factories that start from a default Material and change only the fields their kind of surface
 * needs; each call makes a new shared object.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Lit(const Vec4& colour) {
    auto m = std::make_shared<Material>();
    m->colour = colour;
    return m;
}

std::shared_ptr<Material> Material::Unlit(const Vec4& colour) {
    auto m = std::make_shared<Material>();
    m->colour = colour;
    m->lit = false;
    return m;
}

// The colour stays at its default of 1, which leaves the picture untinted.
std::shared_ptr<Material> Material::Textured(TexturePtr texture, bool lit) {
    auto m = std::make_shared<Material>();
    m->texture = std::move(texture);
    m->lit = lit;
    return m;
}

}  // namespace engine
