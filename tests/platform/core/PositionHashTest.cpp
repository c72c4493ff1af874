// The run's position fingerprint: equal scenes hash equal, and any change to
// where an object stands, how it is turned or how the tree is shaped shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PositionHash.h"

using namespace engine;

namespace {

/// A small scene (two roots, a child, an inactive grandchild), changed by
/// `change` once built; returns its hash.
std::uint64_t HashOf(const std::function<void(Scene&)>& change) {
    // Each call builds its own engine, so nothing carries over from one hash to the next. The hash
    // is a plain number and outlives the scene.
    Engine engine;
    engine.Scenes().Register("S", [](Scene& s) {
        GameObject* a = s.CreateObject("a");
        a->GetTransform().SetPosition(Vec3(1.5f, 0, -3));
        GameObject* child = s.CreateObject("child", a);
        child->GetTransform().SetLocalPosition(Vec3(0, 2, 0));
        GameObject* hidden = s.CreateObject("hidden", child);
        hidden->GetTransform().SetLocalPosition(Vec3(0, 0, 4));
        // Switched off but still part of the tree, so that a case below can show that inactive
        // objects count.
        hidden->SetActive(false);
        s.CreateObject("b")->GetTransform().SetPosition(Vec3(-7, 0, 0));
    });
    engine.Scenes().LoadScene("S");
    Scene& scene = *engine.Scenes().ActiveScene();
    change(scene);
    const Scene* scenes[] = {&scene};
    return PositionHash(scenes);
}

TEST(PositionHash, EqualScenesHashEqualAndEveryChangeShows) {
    const std::uint64_t base = HashOf([](Scene&) {});
    // The same scene built in two engines must agree, so the hash cannot depend on object
    // addresses.
    EXPECT_EQ(HashOf([](Scene&) {}), base);
    EXPECT_EQ(HashText(base).size(), 16u);

    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a root moved by the least step",
         [](Scene& s) {
             // The neighbouring float toward zero. A hash that rounded positions would miss this
             // change.
             Transform& t = s.Find("b")->GetTransform();
             t.SetPosition(Vec3(std::nextafter(-7.0f, 0.0f), 0, 0));
         }},
        {"an inactive object moved",
         [](Scene& s) { s.FindIncludingInactive("hidden")->GetTransform().SetLocalPosition(Vec3(0, 0, 4.001f)); }},
        {"a child turned",
         [](Scene& s) { s.Find("child")->GetTransform().SetRotation(QuatFromEulerDegrees(Vec3(0, 0.01f, 0))); }},
        {"a child moved to the other root where it stands",
         [](Scene& s) { s.Find("child")->GetTransform().SetParent(&s.Find("b")->GetTransform(), true); }},
        {"the roots in the other order",
         [](Scene& s) {
             // Under b at x = -7, a's local x becomes 8.5, and on leaving it is 1.5 again, both
             // exact in float. The positions therefore match the base scene, and only the order of
             // the roots, now b before a, can change the hash.
             GameObject* a = s.Find("a");
             a->GetTransform().SetParent(&s.Find("b")->GetTransform(), true);
             a->GetTransform().SetParent(nullptr, true);
         }},
        {"an object added at the origin", [](Scene& s) { s.CreateObject("extra"); }},
        {"an object renamed", [](Scene& s) { s.Find("b")->SetName("c"); }},
    };
    // Each change is applied to a newly built scene, so the cases do not add up and `what` names
    // the one that went unnoticed.
    for (const Case& c : cases) EXPECT_NE(HashOf(c.change), base) << c.what;
}

}  // namespace
