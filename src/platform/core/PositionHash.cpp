/*
 * Folds names, world poses and child counts of whole scenes into one 64-bit FNV-1a value.
 * PositionHash walks each tree with an explicit stack, and the order of visits and of Add calls is
 * part of the result.
 */
#include "platform/core/PositionHash.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

void Fnv1a::Add(std::string_view bytes) {
    for (const char c : bytes) {
        // The cast stops bytes above 127 from sign-extending into the upper bits where char is
        // signed.
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
}

void Fnv1a::Add(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Taking the low byte first by shifting makes the result independent of the machine's byte
    // order.
    for (int i = 0; i < 4; ++i) {
        hash_ ^= (bits >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

void Fnv1a::Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

std::uint64_t PositionHash(std::span<const Scene* const> scenes) {
    Fnv1a h;
    std::vector<const GameObject*> stack;
    for (const Scene* scene : scenes) {
        if (scene == nullptr) continue;
        h.Add(scene->Name());
        const std::vector<GameObject*>& roots = scene->RootObjects();
        // Pushed in reverse so that the first root is popped first; children below likewise.
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back(*r);
        while (!stack.empty()) {
            const GameObject* g = stack.back();
            stack.pop_back();
            const Transform& t = g->GetTransform();
            const Vec3 p = t.Position();
            const Quat q = t.Rotation();
            h.Add(g->Name());
            for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Add(v);
            // Records the tree's shape, so a parent with a child differs from two siblings with
            // the same poses.
            h.Add(static_cast<std::uint64_t>(t.ChildCount()));
            const std::vector<Transform*>& children = t.Children();
            for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(&(*c)->GetGameObject());
        }
    }
    return h.Value();
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits plus the terminator; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace engine
