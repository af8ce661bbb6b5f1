#pragma once
// Where a timed animation takes its per-frame time step from. Most primitives follow the
// clock their caller names; a few always count animation time or real time whatever they
// are given, so the choice is made once, when the routine is built.
#include <cstdint>

#include "engine/core/time.h"
#include "framework/update/game_time_manager.h"

class AnimClock {
public:
    enum class Source : uint8_t { ByType, Animation, Real };

    static AnimClock Of(TimeType type) { return AnimClock(Source::ByType, type); }
    static AnimClock AnimationTime() { return AnimClock(Source::Animation, TimeType::Animation); }
    // The engine's unscaled frame time: untouched by its global time scale and by the
    // game's own scales.
    static AnimClock RealTime() { return AnimClock(Source::Real, TimeType::UnScale); }

    float Step() const {
        switch (source_) {
        case Source::ByType: return TimeManager::GetDeltaTime(TimeType(type_));
        case Source::Animation: return TimeManager::AnimDeltaTime();
        case Source::Real: return eng::Time::unscaledDeltaTime();
        }
        return 0.0f;
    }
    Source source() const { return source_; }
    TimeType type() const { return TimeType(type_); }

private:
    AnimClock(Source s, TimeType t) : source_(s), type_(int8_t(t)) {}
    // Two bytes: a clock sits in every running tween.
    Source source_;
    int8_t type_; // a TimeType; its members are 0, 1 and 2
};
static_assert(sizeof(AnimClock) == 2);

