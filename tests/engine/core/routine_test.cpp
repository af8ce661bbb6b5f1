#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Host : public Component {};

struct Counter {
    int ticks = 0;
    bool done = false;
};

Routine TickEveryFrame(Counter* c) {
    for (;;) {
        c->ticks++;
        co_await Wait::NextFrame();
    }
}

Routine WaitScaled(Counter* c, float s) {
    co_await Wait::Seconds(s);
    c->done = true;
}

Routine WaitReal(Counter* c, float s) {
    co_await Wait::RealSeconds(s);
    c->done = true;
}

Routine Nested(Counter* c) {
    c->ticks++;
    co_await Wait::NextFrame();
    c->ticks++;
}

Routine Outer(Counter* c) {
    co_await Nested(c);
    co_await Nested(c);
    c->done = true;
}

class RoutineTest : public test::EngineFixture {
protected:
    Host* MakeHost() { return world().CreateObject("Host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    Counter c;
    MakeHost()->StartRoutine(TickEveryFrame(&c));
    EXPECT_EQ(c.ticks, 1);
    Step(3);
    EXPECT_EQ(c.ticks, 4);
}

TEST_F(RoutineTest, StopDestroyAndDeactivateEndIt) {
    struct Case {
        const char* name;
        void (*end)(Host*, RoutineHandle&);
    };
    const Case cases[] = {
        {"stop", [](Host* h, RoutineHandle& r) { h->StopRoutine(r); }},
        {"stop all", [](Host* h, RoutineHandle&) { h->StopAllRoutines(); }},
        {"destroy", [](Host* h, RoutineHandle&) { Destroy(h->sceneObject()); }},
        {"deactivate", [](Host* h, RoutineHandle&) { h->sceneObject()->SetActive(false); }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        Host* h = MakeHost();
        Handle<Host> alive(h);
        RoutineHandle r = h->StartRoutine(TickEveryFrame(&c));
        Step();
        EXPECT_TRUE(r.IsRunning());
        k.end(h, r);
        int at = c.ticks;
        Step(3);
        EXPECT_EQ(c.ticks, at);
        EXPECT_FALSE(r.IsRunning());
        // Reactivating does not bring it back.
        if (alive) alive->sceneObject()->SetActive(true);
        Step();
        EXPECT_EQ(c.ticks, at);
    }
}

TEST_F(RoutineTest, ScaledAndRealWaitsUnderTimeScale) {
    struct Case {
        float scale;
        bool scaledDone, realDone;
    };
    // One second of frames: a 0.5 s scaled wait ends at scale 1 only if time runs.
    const Case cases[] = {{1.0f, true, true}, {0.25f, false, true}, {0.0f, false, true}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.scale);
        Time::SetTimeScale(k.scale);
        Counter scaled, real;
        Host* h = MakeHost();
        h->StartRoutine(WaitScaled(&scaled, 0.5f));
        h->StartRoutine(WaitReal(&real, 0.5f));
        StepSeconds(0.6);
        EXPECT_EQ(scaled.done, k.scaledDone);
        EXPECT_EQ(real.done, k.realDone);
        if (k.scale == 0.25f) {
            StepSeconds(1.5); // 0.25 * 2.1 s > 0.5 s
            EXPECT_TRUE(scaled.done);
        }
        Destroy(h->sceneObject());
    }
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd) {
    Counter c;
    MakeHost()->StartRoutine(Outer(&c));
    EXPECT_EQ(c.ticks, 1);
    Step();
    // First nested one ends and the second starts in the same frame.
    EXPECT_EQ(c.ticks, 3);
    EXPECT_FALSE(c.done);
    Step();
    EXPECT_EQ(c.ticks, 4);
    EXPECT_TRUE(c.done);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    int stage = 0;
    auto routine = [](bool* f, int* s) -> Routine {
        co_await Wait::Until([f] { return *f; });
        *s = 1;
        co_await Wait::EndOfFrame();
        *s = 2;
    };
    MakeHost()->StartRoutine(routine(&flag, &stage));
    Step(2);
    EXPECT_EQ(stage, 0);
    flag = true;
    Step();
    EXPECT_EQ(stage, 2); // resumed after Update, then again at the end of the same frame
}

TEST_F(RoutineTest, RoutineThatStopsItselfIsNotResumed) {
    struct Self : Component {
        RoutineHandle handle;
        int runs = 0;
        Routine Body() {
            for (;;) {
                ++runs;
                if (runs == 2) StopRoutine(handle);
                co_await Wait::NextFrame();
            }
        }
    };
    auto* s = world().CreateObject("S")->AddComponent<Self>();
    s->handle = s->StartRoutine(s->Body());
    Step(4);
    EXPECT_EQ(s->runs, 2);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    Host* h = MakeHost();
    h->sceneObject()->SetActive(false);
    Counter c;
    LogCapture log;
    RoutineHandle r = h->StartRoutine(TickEveryFrame(&c));
    EXPECT_FALSE(r);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
