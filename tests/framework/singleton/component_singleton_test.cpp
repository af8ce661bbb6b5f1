/*
 * Tests singletons that are components in a scene: how one is found or created on first use, what
 * happens with duplicates and inactive ones, and when a type shuts down. Instance looks for an
 * active component first and creates a new object only if there is none. Destroying any component
 * of the type stops Instance from creating another until the type is reset, so the fixture resets
 * the static state around each test. The persistent kind and the routine host are checked at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "framework/singleton/persistent_singleton.h"
#include "framework/singleton/routine_host.h"
#include "framework/singleton/scene_singleton.h"
#include "support/engine_fixture.h"

// A named namespace: the created object's name includes it.
namespace singleton_test {

// Records its hooks in the order they run, and reads Instance from the creation hook to show that
// a component can be found while it is still being created.
struct Hooks : Zeph::SceneSingleton<Hooks> {
    std::string log;
    Hooks* seenInAwake = nullptr;

protected:
    void OnAwake() override {
        log += "awake ";
        // Instance must find this very component here. If it did not, it would create another one,
        // whose hook would do the same again.
        seenInAwake = Instance();
    }
    void OnInit() override { log += "init "; }
    void OnStart() override { log += "start "; }
};

struct Kept : Zeph::PersistentSingleton<Kept> {};

} // namespace singleton_test

using singleton_test::Hooks;
using singleton_test::Kept;
using Zeph::RoutineHost;

namespace {

// The static state of the three types outlives a test's world, so it is cleared at both ends.
class ComponentSingletonTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        EngineFixture::TearDown();
    }
    static void Reset() {
        Hooks::ResetForTesting();
        Kept::ResetForTesting();
        RoutineHost::ResetForTesting();
    }
};

} // namespace

TEST_F(ComponentSingletonTest, CreatedOnANewObjectNamedAfterTheTypeWithHooksInOrder) {
    Hooks* h = Hooks::Instance();
    ASSERT_NE(h, nullptr);
    // The C++ scope operator becomes a dot in the object's name: singleton_test::Hooks gives
    // singleton_test.Hooks.
    EXPECT_EQ(h->sceneObject()->name(), "singleton_test.Hooks");
    EXPECT_EQ(world().FindObject("singleton_test.Hooks"), h->sceneObject());
    EXPECT_EQ(Hooks::Instance(), h);
    EXPECT_EQ(h->seenInAwake, h); // reading Instance from the creation hook creates no other
    EXPECT_EQ(world().CountAll<Hooks>(), 1);
    EXPECT_FALSE(h->sceneObject()->persistent());
    // The two base classes differ here: an object made for a persistent singleton is marked as
    // such from the start.
    EXPECT_TRUE(Kept::Instance()->sceneObject()->persistent());

    h->Init();
    Step();
    // Each hook has been logged exactly once by the time the first frame has run.
    EXPECT_EQ(h->log, "awake init start ");
    EXPECT_EQ(h->CacheSceneObject(), h->sceneObject());
    EXPECT_EQ(h->CacheTransform(), h->transform());
}

TEST_F(ComponentSingletonTest, WithTwoInTheSceneLogsOnceAndReturnsTheActiveOne) {
    eng::LogCapture log;
    eng::SceneObject* inactive = world().CreateObject("Off");
    inactive->SetActive(false);
    inactive->AddComponent<Hooks>();
    eng::SceneObject* placed = world().CreateObject("Placed");
    // The creation hook runs inside AddComponent, so the duplicate is noticed before this line
    // ends.
    Hooks* h = placed->AddComponent<Hooks>();

    // The second one's creation hook read Instance: the error was logged there, once.
    EXPECT_EQ(Hooks::Instance(), h);
    EXPECT_EQ(Hooks::Instance(), h);
    // The inactive component counts as a duplicate even though Instance does not return it. The
    // two calls above must not log the error again.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "場景中有多於一個的單例, Type: singleton_test.Hooks"), 1);
    EXPECT_TRUE(inactive->IsAlive());
    // The surplus component is reported but not destroyed.
    EXPECT_EQ(world().CountAll<Hooks>(), 2);
}

// Unlike the case with two components, no active one exists here, so Instance falls back to
// creating its own object.
TEST_F(ComponentSingletonTest, AnInactiveOneIsNotFoundSoANewOneIsCreated) {
    eng::SceneObject* inactive = world().CreateObject("Off");
    inactive->SetActive(false);
    Hooks* off = inactive->AddComponent<Hooks>();
    Hooks* h = Hooks::Instance();
    EXPECT_NE(h, off);
    EXPECT_EQ(h->sceneObject()->name(), "singleton_test.Hooks");
}

TEST_F(ComponentSingletonTest, DestroyingAnyComponentOfTheTypeShutsItDown) {
    struct Case {
        const char* what;
        bool destroyTheInstance;
    };
    for (Case c : {Case{"the instance", true}, Case{"a duplicate", false}}) {
        SCOPED_TRACE(c.what);
        // The previous case left the type shut down. Without a reset, Instance would return null
        // and the case could not start.
        Reset();
        Hooks* h = Hooks::Instance();
        Hooks* other = world().CreateObject("Other")->AddComponent<Hooks>();
        eng::Destroy(c.destroyTheInstance ? h->sceneObject() : other->sceneObject());
        // The shutdown takes effect at the call to Destroy, before a frame has run, and also when
        // a mere duplicate was destroyed.
        EXPECT_TRUE(Hooks::IsShutDown());
        EXPECT_EQ(Hooks::Instance(), nullptr);
        Step(2); // the destroyed object is gone; still nothing is created
        EXPECT_EQ(Hooks::Instance(), nullptr);
        // Whichever of the two was destroyed, the other is left, and Instance still returns null
        // despite it.
        EXPECT_EQ(world().CountAll<Hooks>(), 1);
        // The survivor has to go, or the next case would find it instead of creating a fresh one.
        // Step lets the destruction finish.
        eng::Destroy(world().FindAll<Hooks>(true).front()->sceneObject());
        Step();
    }
}

TEST_F(ComponentSingletonTest, PersistentOneBecomesAPersistentRoot) {
    // Placed as a child, it is moved to the root: only roots survive a scene load.
    eng::SceneObject* parent = world().CreateObject("Parent");
    eng::SceneObject* child = world().CreateObject("Child", parent);
    Kept* k = child->AddComponent<Kept>();
    // The move happens while the component is added, without a call to Instance. The former parent
    // is left as it was.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(child->persistent());
    EXPECT_FALSE(parent->persistent());
    EXPECT_EQ(Kept::Instance(), k);
}

namespace {
// Waits before it counts, so starting it adds nothing and two steps give 2. The int must outlive
// the routine, which writes to it on each frame.
eng::Routine CountFrames(int* frames) {
    for (;;) {
        co_await eng::Wait::NextFrame();
        ++*frames;
    }
}
} // namespace

TEST_F(ComponentSingletonTest, RoutineHostStopsARoutineItRuns) {
    int frames = 0;
    eng::RoutineHandle h = RoutineHost::Instance()->StartRoutine(CountFrames(&frames));
    Step(2);
    EXPECT_EQ(frames, 2);
    RoutineHost::StopAnim(h);
    // A stopped routine's handle tests false, and the counter below stays at 2.
    EXPECT_FALSE(h);
    Step(2);
    EXPECT_EQ(frames, 2);
}
