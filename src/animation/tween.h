#pragma once
// The routine behind every property primitive: an optional delay, then a straight
// interpolation of one property of one target from the value it has when the run starts to
// a given value, advancing the clock before each write so the first frame already shows
// progress, then the exact end value and the callback one frame later.
//
// The target is held by handle and tested on every resume: once it is destroyed the routine
// ends without writing and without calling back. A routine stopped from outside never
// resumes, so its callback is never called either.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "animation/anim_clock.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/routine_batch.h"

using AnimCallback = std::function<void()>;

namespace AnimDetail {

// Honoured: wait out `delay` on the clock before reading the start value. Ignored: the
// delay argument is taken and has no effect; the run starts on the first step.
enum class DelayRule { Honoured, Ignored };

// What every step of one pass reads.
struct TweenFrame {
    AnimClock::Steps steps;
    bool recheck; // resolve the target again: something may have been destroyed
};

// Access: a type with static Value Get(Target&), Set(Target&, Value) and
// Value Lerp(Value, Value, float).
//
// The state of one run. Started on an object, it is stepped in its kind's batch (see
// engine/core/routine_batch.h); awaited by a coroutine, through TweenStepper.
template <class Access, class Target, class Value>
struct TweenState {
    using Frame = TweenFrame;
    static Frame ReadFrame(bool recheck) { return {AnimClock::Steps::Read(), recheck}; }

    TweenState(eng::Handle<Target> target, Value to, float duration, float delay, AnimClock clock, DelayRule rule,
               AnimCallback callback)
        : target(target), phase(rule == DelayRule::Honoured ? Phase::Delay : Phase::Begin), clock(clock), to(to),
          duration(duration), delay(delay),
          callback(callback ? std::make_unique<AnimCallback>(std::move(callback)) : nullptr) {}

    eng::BatchStep Step(const Frame& f) {
        Target* p = f.recheck ? (cached = target.get()) : cached;
        if (!p) return eng::BatchStep::Lost;
        // The run phase first: it is where nearly every step is spent.
        if (phase == Phase::Run) [[likely]] {
            if (t < duration) {
                t += f.steps(clock);
                Access::Set(*p, Access::Lerp(start, to, eng::Clamp01(t * rate)));
                return eng::BatchStep::Going;
            }
            Access::Set(*p, to);
            return eng::BatchStep::Finished;
        }
        if (phase == Phase::Delay && t < delay) {
            t += f.steps(clock);
            return eng::BatchStep::Going;
        }
        start = Access::Get(*p);
        t = 0;
        // A multiply per step instead of a divide, the loop's slowest instruction; a zero
        // duration never reaches it.
        rate = duration > 0 ? 1.0f / duration : 0.0f;
        phase = Phase::Run;
        return Step(f);
    }
    // Taken out first: the callback may stop or start routines, and moves this record.
    void Finish() {
        if (auto cb = std::move(callback); cb && *cb) (*cb)();
    }
    void Discard() { auto cb = std::move(callback); }

    enum class Phase : uint8_t { Run, Delay, Begin };
    eng::Handle<Target> target;
    Target* cached = nullptr; // the target when last resolved
    Phase phase;
    AnimClock clock;
    Value to;
    Value start{};
    float t = 0;
    float duration, delay;
    float rate = 0; // 1 / duration
    // Boxed, being read once, at the end.
    std::unique_ptr<AnimCallback> callback;
};

// A tween as a routine: it moves into its kind's batch when started on an object, and is
// stepped on its own when a coroutine awaits it.
template <class Access, class Target, class Value>
class TweenStepper final : public eng::RoutineStepper {
public:
    using State = TweenState<Access, Target, Value>;
    explicit TweenStepper(State state) : state_(std::move(state)) {}

    bool Enlist(eng::RoutineScheduler& scheduler, const eng::BatchEntry& entry) override {
        scheduler.Batch<eng::RoutineBatch<State>>().Start(std::move(state_), entry);
        return true;
    }
    bool Step() override {
        switch (state_.Step(State::ReadFrame(true))) {
        case eng::BatchStep::Going: return true;
        case eng::BatchStep::Finished: state_.Finish(); return false;
        case eng::BatchStep::Lost: return false;
        }
        return false;
    }
    void Discard() override { state_.Discard(); }

private:
    State state_;
};

template <class Access, class Target, class Value>
eng::Routine Tween(eng::Handle<Target> target, Value to, float duration, float delay, AnimClock clock,
                   DelayRule rule, AnimCallback callback) {
    using State = TweenState<Access, Target, Value>;
    return eng::Routine(std::make_unique<TweenStepper<Access, Target, Value>>(
        State(target, to, duration, delay, clock, rule, std::move(callback))));
}

} // namespace AnimDetail
