// The order in which the engine calls components, and structural changes made
// while it does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

// Shorter than the fixed step of 0.02 s, so a single frame of this length may run no fixed step at
// all.
constexpr double kFrame = 1.0 / 60.0;

/// Writes "<object>.<hook>" for every hook the engine calls.
class Recorder : public Component {
public:
    // Keeps a reference to the caller's vector, which must therefore outlive the component,
    // including its OnDestroy.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFixedSteps) Note("FixedUpdate");
    }
    void Update() override {
        // The hook is noted before the callback runs, so whatever the callback sets off appears in
        // the log after this entry.
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        // Noted before the callback, as in Update: objects destroyed or created by the callback
        // log their own hooks after this one.
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    /// Off by default: frames of 1/60 s run a fixed step now and then.
    bool recordFixedSteps = false;

private:
    void Note(const char* hook) { log_.push_back(GetGameObject().Name() + "." + hook); }
    std::vector<std::string>& log_;
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs OnDestroy
    Engine engine;

    // Called outside a frame, so the scene switches at once and ActiveScene can be read straight
    // away. The reference is good only until that scene is left.
    Scene& LoadEmptyScene() {
        engine.Scenes().Register("Test", [](Scene&) {});
        engine.Scenes().LoadScene("Test");
        return *engine.Scenes().ActiveScene();
    }
    // Outside a BuildScope, Awake and OnEnable have already run when this returns, provided the
    // object is active. The pointer is not owning and dangles once the object has been destroyed.
    Recorder* Spawn(const std::string& name) {
        return engine.Scenes().ActiveScene()->CreateObject(name)->AddComponent<Recorder>(log);
    }
    /// Runs one frame and returns what it logged.
    std::vector<std::string> Frame(double seconds = kFrame) {
        // Drops whatever was logged between frames, such as the Awake and OnEnable from Spawn, so
        // the returned copy holds this frame's hooks alone.
        log.clear();
        engine.Frame(seconds);
        return log;
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartPrecedesTheFirstUpdate) {
    LoadEmptyScene();
    Spawn("a")->recordFixedSteps = true;
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    // 0.02 s: exactly one fixed step in this frame.
    EXPECT_EQ(Frame(0.02), (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    // The first frame used up its 0.02 s in one step, so 0.005 s is not enough for another. Start
    // is not repeated either.
    EXPECT_EQ(Frame(0.005), (Log{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilTheBuilderIsDone) {
    LoadEmptyScene();
    Recorder* r = nullptr;
    {
        // While the scope is alive, new components are held back from waking. Its destructor wakes
        // them, which is why the checks for the awake state come after the closing brace.
        Engine::BuildScope scope(engine);
        r = Spawn("a");
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(r->IsAwake());
    }
    EXPECT_TRUE(r->IsAwake());
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
    LoadEmptyScene();
    Recorder* a = Spawn("a");
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        Spawn("b");
    };
    // b wakes inside a's Update, hence its two entries in the middle. It joins neither the rest of
    // this Update pass nor this frame's LateUpdate; its Start comes first in the next frame.
    EXPECT_EQ(Frame(), (Log{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    EXPECT_EQ(Frame(), (Log{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    LoadEmptyScene();
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    Frame();
    a->onUpdate = [&] { Destroy(&b->GetGameObject()); };
    // b still runs this frame (it is only marked), then goes before the next one.
    EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(engine.Scenes().Find("b"), nullptr);
    // The callback still holds b, which is gone by now, so it has to be cleared before a is
    // updated again.
    a->onUpdate = nullptr;
    EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyingItselfAndAnEarlierObjectInOneUpdate) {
    LoadEmptyScene();
    Recorder* a = Spawn("a");
    Recorder* b = Spawn("b");
    Frame();
    // Destroys an object earlier in the update order as well as the one whose Update is running.
    // Both stay in place until the frame ends, so the pass over the components is not disturbed.
    b->onUpdate = [&] {
        Destroy(&a->GetGameObject());
        Destroy(&b->GetGameObject());
        Destroy(&b->GetGameObject());  // twice is harmless
    };
    Frame();
    // Zero components shows that the double request removed b just once and left nothing behind.
    EXPECT_EQ(engine.ComponentCount(), 0u);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LifecycleTest, DeactivationStopsUpdatesAndStartRunsOnce) {
    LoadEmptyScene();
    Recorder* a = Spawn("a");
    Frame();
    log.clear();
    // Outside a frame SetActive calls the hook at once, so the log can be checked without running
    // a frame.
    a->GetGameObject().SetActive(false);
    EXPECT_EQ(log, (Log{"a.OnDisable"}));
    EXPECT_TRUE(Frame().empty());
    log.clear();
    a->GetGameObject().SetActive(true);
    EXPECT_EQ(log, (Log{"a.OnEnable"}));
    // No "a.Start" here: a component that has started once is not started again when its object is
    // switched back on.
    EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesWhenTheObjectFirstBecomesActive) {
    Scene& scene = LoadEmptyScene();
    GameObject* parent = scene.CreateObject("parent");
    // The child's own flag is never cleared; it is inactive through its parent alone. That is
    // enough to hold back Awake when the component is added.
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Activating the parent reaches down to the child, whose component now gets its delayed Awake,
    // followed by OnEnable.
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, SceneSwitchKeepsObjectsMarkedToSurvive) {
    engine.Scenes().Register("One", [this](Scene& s) {
        s.CreateObject("keeper")->AddComponent<Recorder>(log);
        s.CreateObject("local")->AddComponent<Recorder>(log);
    });
    engine.Scenes().Register("Two", [](Scene& s) { s.CreateObject("other"); });
    engine.Scenes().LoadScene("One");
    GameObject* keeper = engine.Scenes().Find("keeper");
    ASSERT_NE(keeper, nullptr);
    // Must come before the switch to "Two". "local" is not marked and so goes with its scene.
    DontDestroyOnLoad(keeper);
    Frame();
    engine.Scenes().LoadScene("Two");
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Two");
    // The same address is expected, so the object itself was carried over and not rebuilt. The
    // frame below confirms it: neither Awake nor Start is logged again.
    EXPECT_EQ(engine.Scenes().Find("keeper"), keeper);
    EXPECT_EQ(engine.Scenes().Find("local"), nullptr);
    EXPECT_NE(engine.Scenes().Find("other"), nullptr);
    EXPECT_EQ(Frame(), (Log{"keeper.Update", "keeper.LateUpdate"}));
}

TEST_F(LifecycleTest, LeavingASceneDestroysRootByRootInOrderAfterObjectsCameAndWent) {
    Scene& scene = LoadEmptyScene();
    for (const char* name : {"a", "b", "c", "d", "e"}) Spawn(name);
    GameObject* b = scene.Find("b");
    // Both children hang below b, so they count as objects of the scene but do not appear among
    // its roots.
    scene.CreateObject("b1", b)->AddComponent<Recorder>(log);
    scene.CreateObject("b2", b)->AddComponent<Recorder>(log);
    Frame();
    // Take objects away from the front and the middle, move a root under another
    // and back out, and keep one across the switch.
    engine.DestroyImmediate(*scene.Find("a"));
    engine.DestroyImmediate(*scene.Find("c"));
    // Under b and back out again, d must be listed as a root exactly once. It ends up after b and,
    // because f is only created later, before f.
    scene.Find("d")->GetTransform().SetParent(&b->GetTransform(), false);
    scene.Find("d")->GetTransform().SetParent(nullptr, false);
    DontDestroyOnLoad(scene.Find("e"));
    Spawn("f");
    std::vector<std::string> roots;
    for (const GameObject* r : scene.RootObjects()) roots.push_back(r->Name());
    EXPECT_EQ(roots, (Log{"b", "d", "f"}));
    // Three roots plus b1 and b2. a and c are destroyed, and e has moved to the persistent scene.
    EXPECT_EQ(scene.ObjectCount(), 5u);

    engine.Scenes().Register("Next", [](Scene&) {});
    log.clear();
    engine.Scenes().LoadScene("Next");
    // Teardown finishes one root with its children before it goes on to the next, parent first.
    // OnDisable and OnDestroy of one object come together, not in two passes over the scene.
    EXPECT_EQ(log, (Log{"b.OnDisable", "b.OnDestroy", "b1.OnDisable", "b1.OnDestroy", "b2.OnDisable", "b2.OnDestroy",
                        "d.OnDisable", "d.OnDestroy", "f.OnDisable", "f.OnDestroy"}));
    ASSERT_NE(engine.Scenes().Find("e"), nullptr);
    // The persistent scene holds e and nothing else, so none of the old scene's objects slipped
    // across.
    EXPECT_EQ(engine.Scenes().PersistentScene().ObjectCount(), 1u);
    EXPECT_EQ(Frame(), (Log{"e.Update", "e.LateUpdate"}));
}

TEST_F(LifecycleTest, HookDuringTeardownSeesLaterRootsAndMayDestroyThemAtOnce) {
    LoadEmptyScene();
    Recorder* x = Spawn("x");
    Spawn("y");
    Recorder* z = Spawn("z");
    bool sawY = false;
    // Runs in the middle of the scene's teardown, while its list of roots is being worked through.
    // It takes away a root that is still to come and appends a new one, so the teardown must cope
    // with both changes.
    x->onDestroy = [&] {
        // The scene being left is no longer the active one; its own finders still work.
        Scene& leaving = x->GetGameObject().GetScene();
        GameObject* y = leaving.Find("y");
        sawY = y != nullptr;
        // y gets its hooks right here, directly after x's, and must not get them a second time
        // when the teardown would have reached it.
        if (y != nullptr) engine.DestroyImmediate(*y);
        leaving.CreateObject("late")->AddComponent<Recorder>(log);
    };
    // Made under an object whose hooks have already run: it still gets its own.
    GameObject* xObject = &x->GetGameObject();
    // By now x has had its OnDestroy, yet xObject is still used as a parent. This relies on
    // torn-down objects staying in memory until the scene's remaining hooks have run.
    z->onDestroy = [&] { xObject->GetScene().CreateObject("orphan", xObject)->AddComponent<Recorder>(log); };
    engine.Scenes().Register("Next", [](Scene&) {});
    log.clear();
    engine.Scenes().LoadScene("Next");
    EXPECT_TRUE(sawY);
    // Objects created during teardown wake at once, and their own OnDisable and OnDestroy follow
    // after the original roots. "late" was made in x's hook and "orphan" in z's, and they go in
    // that same order.
    EXPECT_EQ(log, (Log{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "y.OnDestroy", "late.Awake", "late.OnEnable",
                        "z.OnDisable", "z.OnDestroy", "orphan.Awake", "orphan.OnEnable", "late.OnDisable",
                        "late.OnDestroy", "orphan.OnDisable", "orphan.OnDestroy"}));
    // Neither "late" nor "orphan" may be left over, although both were made after the teardown had
    // begun.
    EXPECT_EQ(engine.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, LoadRequestedDuringAFrameSwitchesAtItsEnd) {
    engine.Scenes().Register("One", [](Scene& s) { s.CreateObject("first"); });
    engine.Scenes().Register("Two", [](Scene& s) { s.CreateObject("second"); });
    engine.Scenes().LoadScene("One");
    Scene& one = *engine.Scenes().ActiveScene();
    Recorder* r = one.CreateObject("switcher")->AddComponent<Recorder>(log);
    r->onUpdate = [&] {
        r->onUpdate = nullptr;
        engine.Scenes().LoadScene("Two");
        // Still the old scene: a load requested inside a frame is only noted, so the component
        // that asked for it can finish its Update.
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "One");
    };
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Two");
    // An unregistered name returns false and leaves the current scene as it is.
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Two");
}

TEST_F(LifecycleTest, AsyncLoadCompletesOverLaterFrames) {
    engine.Scenes().Register("One", [](Scene& s) { s.CreateObject("first"); });
    engine.Scenes().Register("Two", [](Scene& s) { s.CreateObject("second"); });
    engine.Scenes().LoadScene("One");
    // The shared handle lets the caller read isDone after the load has finished. An unknown name
    // gives a null pointer instead, as the last check shows.
    std::shared_ptr<AsyncLoad> load = engine.Scenes().LoadSceneAsync("Two");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone);
    int frames = 0;
    // The limit of 10 frames turns a load that never completes into a failed check instead of a
    // test that hangs.
    while (!load->isDone && frames < 10) {
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "One");
        Frame();
        ++frames;
    }
    EXPECT_TRUE(load->isDone);
    // At least one frame has to pass: an asynchronous load must not finish within the call that
    // starts it.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Two");
    EXPECT_NE(engine.Scenes().Find("second"), nullptr);
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

/// Notes each scene built, in the same log as the components' hooks.
class BuildWatcher : public EngineSystem {
public:
    explicit BuildWatcher(std::vector<std::string>& log) : log_(log) {}
    // Shares its log with the recorders, which makes the order between a system's call and the
    // components' hooks visible.
    void OnSceneBuilt(Scene& scene) override { log_.push_back("built " + scene.Name()); }

private:
    std::vector<std::string>& log_;
};

// Systems hear of each scene once it is built and its objects are awake, before
// its first frame: a load in or out of a frame, at once or over frames.
TEST_F(LifecycleTest, SystemsHearOfEachSceneBuiltOnceItsObjectsAreAwake) {
    // The engine takes ownership of the watcher, which writes to the fixture's log. The system
    // must be added before the first load, or "built One" would be missed.
    engine.AddSystem(std::make_unique<BuildWatcher>(log));
    engine.Scenes().Register("One", [this](Scene& s) { s.CreateObject("first")->AddComponent<Recorder>(log); });
    engine.Scenes().Register("Two", [this](Scene& s) { s.CreateObject("second")->AddComponent<Recorder>(log); });
    engine.Scenes().LoadScene("One");
    EXPECT_EQ(log, (std::vector<std::string>{"first.Awake", "first.OnEnable", "built One"}));
    log.clear();
    Recorder* switcher = engine.Scenes().ActiveScene()->CreateObject("switcher")->AddComponent<Recorder>(log);
    switcher->onUpdate = [&] {
        switcher->onUpdate = nullptr;
        engine.Scenes().LoadScene("Two");
    };
    Frame();
    const auto built = std::find(log.begin(), log.end(), "built Two");
    // Stops the test if the entry is missing, so that the comparison below has a real position to
    // compare with.
    ASSERT_NE(built, log.end());
    // If "second.OnEnable" were missing, find would return end(), which is not before the entry
    // found above, so the check would fail in that case too.
    EXPECT_LT(std::find(log.begin(), log.end(), "second.OnEnable"), built);
    EXPECT_EQ(std::count(log.begin(), log.end(), "built Two"), 1);
    log.clear();
    std::shared_ptr<AsyncLoad> load = engine.Scenes().LoadSceneAsync("One");
    // The log is not emptied by this loop's header but by each call to Frame, so what remains
    // afterwards is the log of the frame that completed the load.
    for (int frames = 0; !load->isDone && frames < 10; ++frames) Frame();
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(std::count(log.begin(), log.end(), "built One"), 1);
    EXPECT_LT(std::find(log.begin(), log.end(), "first.OnEnable"), std::find(log.begin(), log.end(), "built One"));
}

/// A second copy of a run-long object: it removes its own object as it wakes.
class SelfRemoving : public Component {
public:
    // Runs while AddComponent, a build scope or a scene builder is still at work on the object, so
    // the removal has to wait until that work is done.
    void Awake() override { Destroy(&GetGameObject()); }
    void Start() override { ++starts; }
    // Static, because the components are gone by the time the count is read. It outlives the test
    // as well, so the test resets it first.
    static inline int starts = 0;
};

TEST_F(LifecycleTest, ObjectDestroyedFromItsOwnAwakeGoesSafelyAndNeverStarts) {
    SelfRemoving::starts = 0;
    // Added directly outside a frame: the object survives the call that made it.
    Scene& scene = LoadEmptyScene();
    GameObject* direct = scene.CreateObject("direct");
    SelfRemoving* component = direct->AddComponent<SelfRemoving>();
    ASSERT_NE(component, nullptr);
    // Awake has already run inside AddComponent and marked the object, which stays readable until
    // the next frame removes it.
    EXPECT_TRUE(direct->IsDestroying());
    Frame();
    EXPECT_EQ(engine.Scenes().Find("direct"), nullptr);

    // Built in a scope: gone once the builder is done.
    {
        Engine::BuildScope scope(engine);
        scene.CreateObject("built")->AddComponent<SelfRemoving>();
    }
    // No frame is run here: closing the scope is enough to remove the object. The finder that
    // includes inactive objects is used so that one merely switched off would be noticed.
    EXPECT_EQ(engine.Scenes().FindIncludingInactive("built"), nullptr);

    // Built by a scene's builder.
    engine.Scenes().Register("Copy", [](Scene& s) { s.CreateObject("copy")->AddComponent<SelfRemoving>(); });
    engine.Scenes().LoadScene("Copy");
    EXPECT_EQ(engine.Scenes().FindIncludingInactive("copy"), nullptr);
    Frame();
    EXPECT_EQ(SelfRemoving::starts, 0);
}

/// Components that each have only some of the frame hooks, one of them private.
class LateOnly : public Component {
public:
    explicit LateOnly(std::vector<std::string>& log) : log_(log) {}
    void LateUpdate() override { log_.push_back(Name() + ".LateUpdate"); }

private:
    std::vector<std::string>& log_;
};

class PrivateUpdate : public Component {
public:
    explicit PrivateUpdate(std::vector<std::string>& log) : log_(log) {}

private:
    // Access control does not apply to a virtual call made through Component, so the engine can
    // run this override. Finding out that the class has the hook must work despite the private
    // access too.
    void Update() override { log_.push_back(Name() + ".Update"); }
    std::vector<std::string>& log_;
};

// Overrides OnEnable, which is not a frame hook, so its hook mask is empty.
class NoFrameHooks : public Component {
public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

TEST_F(LifecycleTest, EachHookReachesTheComponentsThatHaveItInWakeOrder) {
    // The masks are worked out at compile time from what a class overrides, so a mistake here
    // stops the build and not just the test.
    static_assert(Component::HooksOf<LateOnly>() == Component::kLateUpdateHook);
    static_assert(Component::HooksOf<Recorder>() == Component::kFrameHooks);
    static_assert(Component::HooksOf<NoFrameHooks>() == 0);
    Scene& scene = LoadEmptyScene();
    scene.CreateObject("late")->AddComponent<LateOnly>(log);
    auto* quiet = scene.CreateObject("quiet")->AddComponent<NoFrameHooks>();
    scene.CreateObject("hidden")->AddComponent<PrivateUpdate>(log);
    Recorder* gone = Spawn("gone");
    Recorder* all = Spawn("all");
    // Order holds within each hook, not across them: "late" was created first, so it leads the
    // LateUpdate entries but has none under Update. Its class does not log Start.
    EXPECT_EQ(Frame(), (Log{"gone.Start", "all.Start", "hidden.Update", "gone.Update", "all.Update", "late.LateUpdate",
                            "gone.LateUpdate", "all.LateUpdate"}));
    // A component destroyed in an update goes at the end of the frame; the others keep their order.
    all->onUpdate = [gone] { Destroy(&gone->GetGameObject()); };
    EXPECT_EQ(Frame(), (Log{"hidden.Update", "gone.Update", "all.Update", "late.LateUpdate", "gone.LateUpdate",
                            "all.LateUpdate", "gone.OnDisable", "gone.OnDestroy"}));
    all->onUpdate = nullptr;
    EXPECT_EQ(Frame(), (Log{"hidden.Update", "all.Update", "late.LateUpdate", "all.LateUpdate"}));
    // A component without frame hooks still hears OnEnable but never starts.
    EXPECT_EQ(quiet->enables, 1);
    // Start belongs to the frame hooks' bookkeeping, so a component with an empty mask stays
    // unstarted even after several frames.
    EXPECT_FALSE(quiet->IsStarted());
}

TEST(TransformTest, ReparentingKeepsWorldOrLocalValues) {
    Engine engine;
    engine.Scenes().Register("T", [](Scene&) {});
    engine.Scenes().LoadScene("T");
    Scene& scene = *engine.Scenes().ActiveScene();
    GameObject* parent = scene.CreateObject("parent");
    parent->GetTransform().SetPosition(Vec3(10, 0, 0));
    GameObject* a = scene.CreateObject("a");
    a->GetTransform().SetPosition(Vec3(1, 2, 3));
    // True keeps the world position. The parent stands at x = 10, so the local x becomes 1 - 10 =
    // -9.
    a->GetTransform().SetParent(&parent->GetTransform(), true);
    EXPECT_NEAR(a->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, -9.0f, 1e-5f);

    GameObject* b = scene.CreateObject("b");
    b->GetTransform().SetPosition(Vec3(1, 2, 3));
    // False keeps the local values instead, so the child jumps with its new parent: 10 + 1 = 11.
    b->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_NEAR(b->GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 1.0f, 1e-5f);

    // A quarter turn of the parent about y turns the child's local forward (+z) to +x.
    parent->GetTransform().SetRotation(QuatFromEulerDegrees(Vec3(0, 90, 0)));
    EXPECT_NEAR(b->GetTransform().Forward().x, 1.0f, 1e-5f);
    // The turn takes local (1, 2, 3) to (3, 2, -1). Adding the parent's (10, 0, 0) gives x = 13
    // and z = -1.
    EXPECT_NEAR(b->GetTransform().Position().x, 13.0f, 1e-4f);
    EXPECT_NEAR(b->GetTransform().Position().z, -1.0f, 1e-4f);
}

}  // namespace
