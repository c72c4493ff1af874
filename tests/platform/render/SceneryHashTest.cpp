// The scenery fingerprint: equal scenery hashes equal, and any change to where
// an instanced copy stands, how many there are or whose they are shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/SceneryHash.h"

using namespace engine;

namespace {

/// A scene of two groups of copies (one of them inactive), changed by `change`
/// once built; returns its scenery hash.
std::uint64_t HashOf(const std::function<void(Scene&)>& change) {
    Engine engine;
    engine.Scenes().Register("S", [](Scene& s) {
        auto* trees = s.CreateObject("Trees")->AddComponent<InstancedMeshRenderer>();
        trees->Add(Vec3(3, 0, 10));
        trees->Add(Vec3(-4, 0, 25), QuatFromEulerDegrees(Vec3(0, 30, 0)), Vec3(1, 2, 1));
        GameObject* rocks = s.CreateObject("Rocks");
        rocks->AddComponent<InstancedMeshRenderer>()->Add(Vec3(0, 0, -8));
        rocks->SetActive(false);
    });
    engine.Scenes().LoadScene("S");
    Scene& scene = *engine.Scenes().ActiveScene();
    change(scene);
    const Scene* scenes[] = {&scene};
    return SceneryHash(scenes);
}

InstancedMeshRenderer* Copies(Scene& s, const char* name) {
    return s.FindIncludingInactive(name)->GetComponent<InstancedMeshRenderer>();
}

TEST(SceneryHash, EqualSceneryHashesEqualAndEveryChangeShows) {
    const std::uint64_t base = HashOf([](Scene&) {});
    EXPECT_EQ(HashOf([](Scene&) {}), base);

    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a copy moved by the least step",
         [](Scene& s) { Copies(s, "Trees")->SetPose(0, glm::translate(Mat4(1.0f), Vec3(std::nextafter(3.0f, 4.0f), 0, 10))); }},
        {"a copy of an inactive object moved",
         [](Scene& s) { Copies(s, "Rocks")->SetPose(0, glm::translate(Mat4(1.0f), Vec3(0, 0, -8.001f))); }},
        {"a copy added", [](Scene& s) { Copies(s, "Trees")->Add(Vec3(9, 0, 9)); }},
        {"the copies cleared", [](Scene& s) { Copies(s, "Trees")->Clear(); }},
        {"the copies' object renamed", [](Scene& s) { s.Find("Trees")->SetName("Firs"); }},
    };
    for (const Case& c : cases) EXPECT_NE(HashOf(c.change), base) << c.what;
}

}  // namespace
