/*
 * Checks when component hooks run and how objects and components are switched, parented, looked up
 * and destroyed. Probe appends its hook calls to the shared list g_calls, which the tests compare
 * with the expected order and clear between phases. Frames advance only through Step and
 * StepSeconds, so a check placed before a Step covers what happens at once, and one placed after
 * it covers what the frame does. Destruction has both halves: handles read empty at once, while
 * memory and object counts follow at the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Exact comparisons of this list need it empty at the start, so SetUp clears it for each test.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    std::string label = "p";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); ++updates; }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    int updates = 0;
};

// Destroys its own object from Update; the rest of Update must still run safely.
class SelfDestroyer : public Component {
public:
    void Update() override {
        Destroy(sceneObject());
        afterDestroy = sceneObject()->name(); // memory lives until the frame ends
    }
    std::string afterDestroy;
};

class LifecycleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
};

// Switching the object off and on brings only OnDisable and OnEnable, with no second Awake.
// Enabling and Destroy call their hooks before they return, so the last check needs no Step.
TEST_F(LifecycleTest, HooksRunInOrderOnTheWayInAndOut) {
    SceneObject* o = world().CreateObject("A");
    auto* p = o->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    g_calls.clear();
    o->SetActive(false);
    Step();
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    g_calls.clear();
    p->SetEnabled(false);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable"}));
    g_calls.clear();
    p->SetEnabled(true);
    Destroy(o);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

// The component is added while its object is off, so AddComponent returns without Awake. The first
// activation then catches up with the full sequence.
TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    SceneObject* o = world().CreateObject("A");
    o->SetActive(false);
    o->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        void Update() override {
            if (!spawned) {
                // AddComponent runs Awake and OnEnable under the default label, which fills
                // g_calls[0] and g_calls[1]. The new label is in place by Start, so index 2 reads
                // child.Start below.
                spawned = sceneObject()->AddComponent<Probe>();
                spawned->label = "child";
            }
        }
        Probe* spawned = nullptr;
    };
    auto* s = world().CreateObject("A")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(s->spawned->updates, 0);
    Step();
    EXPECT_EQ(s->spawned->updates, 1);
    EXPECT_EQ(g_calls[2], "child.Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmptyAtOnce) {
    SceneObject* parent = world().CreateObject("Parent");
    SceneObject* child = world().CreateObject("Child", parent);
    auto* probe = child->AddComponent<Probe>();
    Handle<SceneObject> hp(parent), hc(child);
    Handle<Probe> hprobe(probe);

    // Destroying the parent takes the child and its Probe along, so all three handles read empty
    // although only the parent was named.
    Destroy(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hprobe);
    EXPECT_FALSE(child->IsAlive());
    // Still in memory and listed until the frame ends.
    EXPECT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(world().FindObject("Parent"), nullptr);
    // Read after Destroy and still counting both objects, so the drop by 2 comes from the Step.
    size_t before = world().objectCount();
    // Drops the hooks that Destroy itself has just run, leaving only calls made by the coming
    // Step.
    g_calls.clear();
    Step();
    EXPECT_EQ(world().objectCount(), before - 2);
    EXPECT_TRUE(g_calls.empty()) << "a destroyed component must never be called again";
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInUpdateFinishesSafely) {
    // The check needs a handle, because after Step the raw pointer d refers to freed memory.
    auto* d = world().CreateObject("Self")->AddComponent<SelfDestroyer>();
    Handle<SelfDestroyer> h(d);
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(world().roots().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    SceneObject* o = world().CreateObject("A");
    auto* p = o->AddComponent<Probe>();
    Destroy(p);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    Step();
    EXPECT_TRUE(o->IsAlive());
    EXPECT_EQ(o->components().size(), 1u); // the transform
    auto* again = o->AddComponent<Probe>();
    Step();
    EXPECT_EQ(again->updates, 1);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    SceneObject* o = world().CreateObject("A");
    Handle<SceneObject> h(o);
    world().Destroy(o, 0.5f);
    // 0.4 s is short of the 0.5 s delay and 0.4 + 0.2 = 0.6 s is past it. The 0.1 s of room on
    // either side keeps frame rounding from deciding the result.
    StepSeconds(0.4);
    EXPECT_TRUE(h);
    StepSeconds(0.2);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, HierarchyFindAndTypedLookups) {
    SceneObject* root = world().CreateObject("Root");
    SceneObject* container = world().CreateObject("Container", root);
    SceneObject* content = world().CreateObject("Content", container);
    // This is what separates the lookups: paths and CountAll still find Content or its Probe,
    // while FindFirstActive and the plain GetComponentInChildren pass over inactive objects.
    content->SetActive(false);
    auto* p = content->AddComponent<Probe>();
    EXPECT_EQ(root->Find("Container/Content"), content);
    EXPECT_EQ(world().FindObject("Root/Container/Content"), content);
    EXPECT_EQ(root->Find("Container/Missing"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    EXPECT_EQ(world().FindFirstActive<Probe>(), nullptr);
    EXPECT_EQ(world().CountAll<Probe>(), 1);
    EXPECT_EQ(content->Path(), "Root/Container/Content");
}

TEST_F(LifecycleTest, SetParentKeepsOrResetsWorldPosition) {
    SceneObject* a = world().CreateObject("A");
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    SceneObject* b = world().CreateObject("B");
    b->transform()->SetLocalPosition({1, 1, 0});
    // The world position stays at x = 1, so under a parent at 10 with scale 2 the local one
    // becomes (1 - 10) / 2 = -4.5.
    b->SetParent(a, true);
    EXPECT_NEAR(b->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(b->transform()->localPosition().x, -4.5, 1e-5);
    SceneObject* c = world().CreateObject("C");
    c->transform()->SetLocalPosition({1, 1, 0});
    // Here the local position stays at 1 and the world one becomes 10 + 2 * 1 = 12.
    c->SetParent(a, false);
    EXPECT_NEAR(c->transform()->position().x, 12, 1e-5);
    // Cycles are refused.
    LogCapture log;
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // So is a parent that is being destroyed: it is freed at the end of the frame.
    SceneObject* d = world().CreateObject("D");
    Destroy(a);
    d->SetParent(a);
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // Frees A with its children, which D would not survive if it had been attached.
    Step();
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_TRUE(world().FindObject("D"));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
    SceneObject* parent = world().CreateObject("P");
    SceneObject* child = world().CreateObject("C", parent);
    auto* p = child->AddComponent<Probe>();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag, so switching the parent on again is enough to bring its Probe
    // back.
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    Step();
    EXPECT_EQ(p->updates, 1);
}

} // namespace
