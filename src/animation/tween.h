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

#include "animation/anim_clock.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

using AnimCallback = std::function<void()>;

namespace AnimDetail {

// Honoured: wait out `delay` on the clock before reading the start value. Ignored: the
// delay argument is taken and has no effect; the run starts on the first step.
enum class DelayRule { Honoured, Ignored };

// Access: a type with static Value Get(Target&), Set(Target&, Value) and
// Value Lerp(Value, Value, float).
//
// Written as a state machine rather than a coroutine: hundreds of these run at once, and a
// step is then little more than the write itself.
template <class Access, class Target, class Value>
class TweenStepper final : public eng::RoutineStepper {
public:
    TweenStepper(eng::Handle<Target> target, Value to, float duration, float delay, AnimClock clock,
                 DelayRule rule, AnimCallback callback)
        : target_(target), phase_(rule == DelayRule::Honoured ? Phase::Delay : Phase::Begin), clock_(clock),
          to_(to), duration_(duration), delay_(delay),
          callback_(callback ? std::make_unique<AnimCallback>(std::move(callback)) : nullptr) {}

    bool Step() override {
        Target* p = target_.get();
        if (!p) return false;
        // The run phase first: it is where nearly every step is spent.
        if (phase_ == Phase::Run) [[likely]] {
            if (t_ < duration_) {
                t_ += clock_.Step();
                Access::Set(*p, Access::Lerp(start_, to_, eng::Clamp01(t_ / duration_)));
                return true;
            }
            Access::Set(*p, to_);
            // Taken out first: the callback may stop this very routine.
            if (auto callback = std::move(callback_); callback && *callback) (*callback)();
            return false;
        }
        if (phase_ == Phase::Delay) {
            if (t_ < delay_) {
                t_ += clock_.Step();
                return true;
            }
        }
        start_ = Access::Get(*p);
        t_ = 0;
        phase_ = Phase::Run;
        return Step();
    }

    void Discard() override { callback_.reset(); }

private:
    enum class Phase : uint8_t { Run, Delay, Begin };
    // Packed so that a scale or position tween, with its task record, fills one 96-byte
    // block. The callback is boxed, being read once, at the end.
    eng::Handle<Target> target_;
    Phase phase_;
    AnimClock clock_;
    Value to_;
    Value start_{};
    float t_ = 0;
    float duration_, delay_;
    std::unique_ptr<AnimCallback> callback_;
};

template <class Access, class Target, class Value>
eng::Routine Tween(eng::Handle<Target> target, Value to, float duration, float delay, AnimClock clock,
                   DelayRule rule, AnimCallback callback) {
    return eng::Routine(std::make_unique<TweenStepper<Access, Target, Value>>(target, to, duration, delay, clock,
                                                                             rule, std::move(callback)));
}

} // namespace AnimDetail
