#pragma once
// The routine behind every property primitive: an optional delay, then a straight
// interpolation of one property of one target from the value it has when the run starts to
// a given value, advancing the clock before each write so the first frame already shows
// progress, then the exact end value and the callback one frame later.
//
// The target is held by handle and tested on every resume: once it is destroyed the routine
// ends without writing and without calling back. A routine stopped from outside never
// resumes, so its callback is never called either.
#include <functional>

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
template <class Access, class Target, class Value>
eng::Routine Tween(eng::Handle<Target> target, Value to, float duration, float delay,
                   AnimClock clock, DelayRule rule, AnimCallback callback) {
    float t = 0;
    if (rule == DelayRule::Honoured) {
        while (t < delay) {
            if (!target) co_return;
            t += clock.Step();
            co_await eng::Wait::NextFrame();
        }
    }
    if (!target) co_return;
    const Value start = Access::Get(*target.get());
    t = 0;
    while (t < duration) {
        Target* p = target.get();
        if (!p) co_return;
        t += clock.Step();
        Access::Set(*p, Access::Lerp(start, to, eng::Clamp01(t / duration)));
        co_await eng::Wait::NextFrame();
    }
    Target* p = target.get();
    if (!p) co_return;
    Access::Set(*p, to);
    if (callback) callback();
}

} // namespace AnimDetail
