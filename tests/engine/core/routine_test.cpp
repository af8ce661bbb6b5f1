/*
 * Checks when routines start, go on, end and get cleaned up under a host component. The main cases
 * run over coroutines, plain steppers and steppers handed to a batch, so that all three behave
 * alike. Routines report through a Counter owned by the test, and the stepper kinds also through a
 * count of discards. StartRoutine runs the first part before it returns and later parts need a
 * Step, so a routine that ticks every frame shows one tick more than the steps taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/routine_batch.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Host : public Component {};

struct Counter {
    int ticks = 0;
    bool done = false;
};

// Never ends by itself, so only what the test does can stop it. The coroutine frame keeps just the
// pointer, so the Counter has to outlive the routine.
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

// A state-machine routine: counts its steps and ends after `limit` of them.
struct CountingStepper final : RoutineStepper {
    Counter* c;
    int limit;
    int* discards;
    std::function<void()> onStep;
    CountingStepper(Counter* c, int limit, int* discards, std::function<void()> onStep = {})
        : c(c), limit(limit), discards(discards), onStep(std::move(onStep)) {}
    // True asks for another step. With limit 3 the steps return true, true, false and ticks ends
    // at 3.
    bool Step() override {
        c->ticks++;
        if (onStep) onStep();
        return c->ticks < limit;
    }
    void Discard() override { ++*discards; }
};

Routine Counting(Counter* c, int limit, int* discards, std::function<void()> onStep = {}) {
    return Routine(std::make_unique<CountingStepper>(c, limit, discards, std::move(onStep)));
}

// The same routine stepped in a batch, as the tweens are.
struct CountingState {
    using Frame = int;
    static Frame ReadFrame(bool) { return 0; }
    Counter* c;
    int limit;
    int* discards;
    BatchStep Step(const Frame&) { return ++c->ticks < limit ? BatchStep::Going : BatchStep::Finished; }
    // A natural end and a stop arrive through different calls. Both count as one discard, so the
    // tests can expect the same number as from CountingStepper.
    void Finish() { ++*discards; }
    void Discard() { ++*discards; }
};
struct BatchedCountingStepper final : RoutineStepper {
    CountingState state;
    explicit BatchedCountingStepper(CountingState s) : state(s) {}
    // Hands the work to the batch for this state type. From here on CountingState::Step does the
    // counting, which Step below never does.
    bool Enlist(RoutineScheduler& s, const BatchEntry& e) override {
        s.Batch<RoutineBatch<CountingState>>().Start(state, e);
        return true;
    }
    bool Step() override { return false; } // only ever started, never awaited, here
};

enum class Kind { Coroutine, Stepper, Batched };
const char* Name(Kind k) { return k == Kind::Coroutine ? "coroutine" : k == Kind::Stepper ? "stepper" : "batched"; }
// Takes the two stepper kinds. Any kind but Batched gets the plain stepper, so callers pick
// TickEveryFrame themselves for Kind::Coroutine.
Routine CountingOf(Kind k, Counter* c, int limit, int* discards) {
    if (k == Kind::Batched) return Routine(std::make_unique<BatchedCountingStepper>(CountingState{c, limit, discards}));
    return Counting(c, limit, discards);
}

Routine AwaitStepper(Counter* c, Counter* inner, int* discards) {
    co_await Counting(inner, 2, discards);
    c->done = true;
}

class RoutineTest : public test::EngineFixture {
protected:
    Host* MakeHost() { return world().CreateObject("Host")->AddComponent<Host>(); }
    // A member, not a local: steppers still running when a test ends are discarded by the
    // fixture's tear-down.
    int discards = 0;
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
    for (Kind kind : {Kind::Coroutine, Kind::Stepper, Kind::Batched})
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " (" + Name(kind) + ")");
        const bool stepper = kind != Kind::Coroutine;
        Counter c;
        discards = 0;
        Host* h = MakeHost();
        // In the destroy case the host is freed during the Steps below. The handle then reads
        // empty, where h would point to freed memory.
        Handle<Host> alive(h);
        // A second host's routine of the same kind runs on: stopping is per host.
        Counter other;
        MakeHost()->StartRoutine(stepper ? CountingOf(kind, &other, 1000, &discards) : TickEveryFrame(&other));
        RoutineHandle r = h->StartRoutine(stepper ? CountingOf(kind, &c, 1000, &discards) : TickEveryFrame(&c));
        Step();
        EXPECT_TRUE(r.IsRunning());
        k.end(h, r);
        // Both counters stand at 2 here, one tick from the start and one from Step. The other
        // host's routine then gets 3 + 1 more Steps and ends at 6, which is at + 4.
        int at = c.ticks;
        Step(3);
        EXPECT_EQ(c.ticks, at);
        EXPECT_FALSE(r.IsRunning());
        // Reactivating does not bring it back.
        if (alive) alive->sceneObject()->SetActive(true);
        Step();
        EXPECT_EQ(c.ticks, at);
        // The second host's routine is still running, so only the ended one may have been
        // discarded. Coroutines have no Discard to count.
        EXPECT_EQ(discards, stepper ? 1 : 0);
        EXPECT_EQ(other.ticks, at + 4) << "stopping is per host";
        world().routines().StopEverything(); // `other` goes out of scope
    }
}

TEST_F(RoutineTest, StepperRunsAtOnceThenOncePerFrameUntilItEnds) {
    for (Kind kind : {Kind::Stepper, Kind::Batched}) {
        SCOPED_TRACE(Name(kind));
        Counter c;
        discards = 0;
        RoutineHandle r = MakeHost()->StartRoutine(CountingOf(kind, &c, 3, &discards));
        EXPECT_EQ(c.ticks, 1);
        Step();
        EXPECT_EQ(c.ticks, 2);
        EXPECT_TRUE(r.IsRunning());
        EXPECT_EQ(world().routines().Count(), 1u);
        Step(3);
        EXPECT_EQ(c.ticks, 3);
        EXPECT_FALSE(r.IsRunning());
        EXPECT_EQ(world().routines().Count(), 0u);
        EXPECT_EQ(discards, 1);

        // Started from an Update: stepped at once, not again in the same frame's routine pass.
        struct Starter : Component {
            Kind kind;
            Counter* c;
            int* discards;
            bool started = false;
            void Update() override {
                // The Starter of the first kind stays in the world while the second kind is
                // tested, so it must not start a routine again.
                if (started) return;
                started = true;
                StartRoutine(CountingOf(kind, c, 100, discards));
            }
        };
        Counter late;
        auto* s = world().CreateObject("Starter")->AddComponent<Starter>();
        s->kind = kind;
        s->c = &late;
        s->discards = &discards;
        Step();
        EXPECT_EQ(late.ticks, 1);
        Step();
        EXPECT_EQ(late.ticks, 2);
        world().routines().StopEverything(); // `late` goes out of scope
    }
}

TEST_F(RoutineTest, CoroutineAwaitsAStepperToItsEnd) {
    Counter outer, inner;
    MakeHost()->StartRoutine(AwaitStepper(&outer, &inner, &discards));
    EXPECT_EQ(inner.ticks, 1);
    EXPECT_FALSE(outer.done);
    Step();
    // The stepper ends and the coroutine goes on in the same frame.
    EXPECT_EQ(inner.ticks, 2);
    EXPECT_TRUE(outer.done);
    EXPECT_EQ(discards, 1);
}

TEST_F(RoutineTest, EndedStepperFreedLaterMayStopAndStartOtherRoutines) {
    // An ended stepper is freed when the list is tidied up after the pass; what its
    // destructor does then (stop one routine, start another) must not upset the list.
    Host* h = MakeHost();
    Counter a, b, c;
    RoutineHandle second;
    struct Chain final : RoutineStepper {
        std::function<void()> onFree;
        // Calls onFree unchecked, so it has to be set before the stepper can be freed: an empty
        // std::function throws, and a throw out of a destructor ends the program.
        ~Chain() override { onFree(); }
        bool Step() override { return false; }
    };
    auto chain = std::make_unique<Chain>();
    chain->onFree = [&] {
        h->StopRoutine(second);
        h->StartRoutine(Counting(&c, 100, &discards));
    };
    second = h->StartRoutine(Counting(&b, 100, &discards));
    h->StartRoutine(Routine(std::move(chain)));
    h->StartRoutine(Counting(&a, 100, &discards));
    // The chain ended on its first step inside StartRoutine but has not been freed yet, so c has
    // not started.
    EXPECT_EQ(c.ticks, 0);
    // In the first Step b and a reach 2, then the tidy-up frees the chain, which stops b and
    // starts c at 1. The second Step takes a to 3 and c to 2, while b stays at 2.
    Step(2);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(b.ticks, 2);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(c.ticks, 2);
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
        // Past the 0.5 s real wait in each case. In scaled time it is 0.6, 0.15 and 0 s, so only
        // scale 1 finishes the scaled wait.
        StepSeconds(0.6);
        EXPECT_EQ(scaled.done, k.scaledDone);
        EXPECT_EQ(real.done, k.realDone);
        if (k.scale == 0.25f) {
            StepSeconds(1.5); // 0.25 * 2.1 s > 0.5 s
            EXPECT_TRUE(scaled.done);
        }
        // Ends a scaled wait that is still pending, as at scale 0, before the Counter it points to
        // goes out of scope.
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
    // The pointers come in as parameters because a coroutine frame keeps its parameters, while
    // captures stay in the lambda object.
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
                // The body still runs on to co_await after this call, so stopping must not free
                // the coroutine frame on the spot.
                if (runs == 2) StopRoutine(handle);
                co_await Wait::NextFrame();
            }
        }
    };
    auto* s = world().CreateObject("S")->AddComponent<Self>();
    // The first run happens inside StartRoutine, before handle is assigned, so the body waits for
    // its second run to stop itself.
    s->handle = s->StartRoutine(s->Body());
    Step(4);
    EXPECT_EQ(s->runs, 2);

    Counter c;
    RoutineHandle self;
    self = s->StartRoutine(Counting(&c, 100, &discards, [&] {
        // By the second tick self has been assigned. Step then still returns true (2 < 100), yet
        // the stepper is discarded and not called again.
        if (c.ticks == 2) s->StopRoutine(self);
    }));
    Step(4);
    EXPECT_EQ(c.ticks, 2);
    EXPECT_EQ(discards, 1);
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
