#pragma once
// Where a timed animation takes its per-frame time step from. Most primitives follow the
// clock their caller names; a few always count animation time or real time whatever they
// are given, so the choice is made once, when the routine is built.
#include "framework/update/game_time_manager.h"

class AnimClock {
public:
    enum class Source { ByType, Animation, Real };

    static AnimClock Of(TimeType type) { return AnimClock(Source::ByType, type); }
    static AnimClock AnimationTime() { return AnimClock(Source::Animation, TimeType::Animation); }
    // The engine's unscaled frame time: untouched by its global time scale and by the
    // game's own scales.
    static AnimClock RealTime() { return AnimClock(Source::Real, TimeType::UnScale); }

    float Step() const;
    Source source() const { return source_; }
    TimeType type() const { return type_; }

private:
    AnimClock(Source s, TimeType t) : source_(s), type_(t) {}
    Source source_;
    TimeType type_;
};
