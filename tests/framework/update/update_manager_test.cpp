/*
 * Runs real frames against UpdateManager and reads back the order of the calls it makes on
 * registered objects. Entries append a letter to a shared string, so one frame becomes a word such
 * as "ABD", and Frames joins these words for comparison. The tests change the list while it is
 * being walked, register oddly, shut the manager down, use the late and fixed lists, and destroy
 * an object that is still registered. The manager is reset around each test because its static
 * state would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/update/update_manager.h"
#include "support/engine_fixture.h"

using Zeph::IFixedUpdatable;
using Zeph::ILateUpdatable;
using Zeph::IUpdatable;
using Zeph::UpdateManager;

namespace {

// Appends its letter to a shared log and runs an optional action on its first call.
struct Entry : IUpdatable {
    explicit Entry(char id = '?', std::string* log = nullptr) : id(id), log(log) {}
    char id;
    std::string* log;
    std::function<void()> once;
    void UpdateMe() override {
        *log += id;
        // The action is moved out before it is called, so later frames find `once` empty and don't
        // repeat it.
        if (once) std::exchange(once, nullptr)();
    }
};

class UpdateManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Needed after a test that destroys the manager: from then on Instance() returns null
        // instead of making a new one.
        UpdateManager::ResetForTesting();
    }
    void TearDown() override {
        UpdateManager::ResetForTesting();
        EngineFixture::TearDown();
    }
    // One frame's calls, frames separated by '|'.
    std::string Frames(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            // Cleared before each step, so a frame's word holds its own calls and nothing from the
            // frame before.
            log.clear();
            Step();
            out += (i ? "|" : "") + log;
        }
        return out;
    }
    std::string log;
};

} // namespace

TEST_F(UpdateManagerTest, ChangesDuringAPassFollowTheShiftingList) {
    struct Case {
        const char* what;
        int actor;  // entry whose first call acts
        int action; // 0: removes itself, 1: removes entry `other`, 2: registers entry `other`
        int other;
        int registered; // entries 0 .. registered-1 are registered up front
        const char* expected;
    };
    // The pass walks the list by position. In the first case B removes itself at position 1, C
    // moves into its place and the walk goes on to position 2, now D: "ABD". In the second, C
    // removes A, D slides from position 3 to 2 and the pass ends without it. In the last, D is
    // appended while A runs and is still reached in that frame.
    const Case cases[] = {
        {"self-removal skips the next entry for one frame", 1, 0, 1, 4, "ABD|ACD"},
        {"removing an earlier entry skips the next one", 2, 1, 0, 4, "ABC|BCD"},
        {"removing a later entry skips nothing", 0, 1, 2, 4, "ABD|ABD"},
        {"the last entry removing itself ends the pass", 3, 0, 3, 4, "ABCD|ABC"},
        {"an entry registered during the pass runs in it", 0, 2, 3, 3, "ABCD|ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateManager* m = UpdateManager::Instance();
        Entry e[4];
        for (int i = 0; i < 4; ++i) e[i] = Entry(char('A' + i), &log);
        Entry* other = &e[c.other];
        Entry* actor = &e[c.actor];
        if (c.action == 0) actor->once = [actor] { UpdateManager::UnRegisterUpdatable(actor); };
        if (c.action == 1) actor->once = [other] { UpdateManager::UnRegisterUpdatable(other); };
        if (c.action == 2) actor->once = [other] { UpdateManager::RegisterUpdatable(other); };
        for (int i = 0; i < c.registered; ++i) UpdateManager::RegisterUpdatable(&e[i]);
        EXPECT_EQ(Frames(2), c.expected);
        // The entries are locals of this loop body while the manager lives on into the next case,
        // so its list must not keep their addresses.
        for (Entry& x : e) m->RemoveUpdatable(&x);
    }
}

TEST_F(UpdateManagerTest, RegistrationIsIdempotentAndIgnoresNull) {
    Entry a('A', &log), b('B', &log);
    UpdateManager::RegisterUpdatable(&a);
    UpdateManager::RegisterUpdatable(&a);
    UpdateManager::RegisterUpdatable(nullptr);
    UpdateManager::UnRegisterUpdatable(&b); // not registered
    UpdateManager::UnRegisterUpdatable(nullptr);
    EXPECT_EQ(UpdateManager::Instance()->UpdatableCount(), 1);
    EXPECT_EQ(Frames(1), "A");
}

TEST_F(UpdateManagerTest, AfterShutdownRegistrationIsIgnoredAndNothingIsCreated) {
    Entry a('A', &log);
    eng::Destroy(UpdateManager::Instance()->sceneObject());
    // Lets the destruction take effect, so that the calls below meet a manager that is gone.
    Step();
    UpdateManager::RegisterUpdatable(&a);
    UpdateManager::UnRegisterUpdatable(&a);
    EXPECT_EQ(UpdateManager::Instance(), nullptr);
    EXPECT_EQ(world().CountAll<UpdateManager>(), 0);
}

TEST_F(UpdateManagerTest, UnregisteringDoesNotCreateTheManager) {
    Entry a('A', &log);
    // The first use of the manager here is an unregister, which has nothing to remove and so makes
    // no instance.
    UpdateManager::UnRegisterUpdatable(&a);
    EXPECT_EQ(world().CountAll<UpdateManager>(), 0);
}

namespace {
struct Mover : eng::Component, IUpdatable, ILateUpdatable, IFixedUpdatable {
    std::string* log = nullptr;
    char id = '?';
    int fixedSteps = 0;
    void UpdateMe() override { *log += id; }
    // Lower case marks a late call: 'A' + 32 is 'a'.
    void LateUpdateMe() override { *log += char(id + ('a' - 'A')); }
    void FixedUpdateMe() override { ++fixedSteps; }
};
} // namespace

TEST_F(UpdateManagerTest, LateCallsFollowEveryPerFrameCallAndFixedCallsFollowPhysicsSteps) {
    Mover* a = world().CreateObject("A")->AddComponent<Mover>();
    Mover* b = world().CreateObject("B")->AddComponent<Mover>();
    a->log = b->log = &log;
    a->id = 'A';
    b->id = 'B';
    for (Mover* m : {a, b}) {
        UpdateManager::RegisterUpdatable(m);
        UpdateManager::RegisterLateUpdatable(m);
        UpdateManager::RegisterFixedUpdatable(m);
    }
    Step(); // the manager's first frame: fixed steps ran before it started
    log.clear();
    Step(5, 0.02);
    // Within a frame both UpdateMe calls come before both LateUpdateMe calls: "ABab", five times
    // over.
    EXPECT_EQ(log, "ABabABabABabABabABab");
    // A lower bound, because the number of physics steps falling into 5 * 0.02 = 0.1 s depends on
    // the fixed step and on time carried over between frames.
    EXPECT_GE(a->fixedSteps, 4);
    EXPECT_EQ(a->fixedSteps, b->fixedSteps);

    UpdateManager::UnRegisterLateUpdatable(a);
    UpdateManager::UnRegisterFixedUpdatable(a);
    int fixedBefore = a->fixedSteps;
    // The three lists are independent: a has left the late and fixed ones, yet its per-frame call
    // still appears.
    EXPECT_EQ(Frames(1), "ABb");
    EXPECT_EQ(a->fixedSteps, fixedBefore);
}

TEST_F(UpdateManagerTest, AnObjectDestroyedWithoutUnregisteringIsDroppedNotCalled) {
    Mover* a = world().CreateObject("A")->AddComponent<Mover>();
    Mover* b = world().CreateObject("B")->AddComponent<Mover>();
    Mover* c = world().CreateObject("C")->AddComponent<Mover>();
    for (Mover* m : {a, b, c}) {
        m->log = &log;
        UpdateManager::RegisterUpdatable(m);
    }
    // Setting the letters after registration works because they are read when the call is made.
    a->id = 'A', b->id = 'B', c->id = 'C';
    eng::LogCapture capture;
    eng::Destroy(b->sceneObject());
    // Dropping b doesn't make C miss the frame, unlike an entry that unregisters itself during the
    // pass.
    EXPECT_EQ(Frames(2), "AC|AC");
    EXPECT_EQ(UpdateManager::Instance()->UpdatableCount(), 2);
    // One warning over two frames: the entry is gone from the list after it has been reported.
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning, "destroyed without unregistering"), 1);
}
