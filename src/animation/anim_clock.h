#pragma once
// Where a timed animation takes its per-frame time step from. Most primitives follow the
// clock their caller names; a few always count animation time or real time whatever they
// are given, so the choice is made once, when the routine is built.
#include <cstdint>

#include "engine/core/time.h"
#include "framework/update/game_time_manager.h"

class AnimClock {
public:
    static AnimClock Of(TimeType type) {
        switch (type) {
        case TimeType::UnScale: return AnimClock(Kind::Frame);
        case TimeType::Game: return AnimClock(Kind::Game);
        case TimeType::Animation: return AnimClock(Kind::Animation);
        }
        return AnimClock(Kind::None); // not a member: no time passes, as the time manager answers
    }
    static AnimClock AnimationTime() { return AnimClock(Kind::Animation); }
    // The engine's unscaled frame time: untouched by its global time scale and by the
    // game's own scales.
    static AnimClock RealTime() { return AnimClock(Kind::Real); }

    float Step() const {
        switch (kind_) {
        case Kind::Frame: return TimeManager::UnscaleDeltaTime();
        case Kind::Game: return TimeManager::DeltaTime();
        case Kind::Animation: return TimeManager::AnimDeltaTime();
        case Kind::Real: return eng::Time::unscaledDeltaTime();
        case Kind::None: break;
        }
        return 0.0f;
    }

private:
    // One byte, resolved once: a clock sits in every running tween and is read every frame.
    enum class Kind : uint8_t { Frame, Game, Animation, Real, None };
    static constexpr uint8_t kKinds = 5;
    explicit AnimClock(Kind k) : kind_(k) {}
    Kind kind_;

public:
    // Every clock's step, read once for a batch of animations stepped together.
    class Steps {
    public:
        static Steps Read() {
            Steps s;
            for (uint8_t k = 0; k < kKinds; ++k) s.step_[k] = AnimClock(Kind(k)).Step();
            return s;
        }
        float operator()(AnimClock c) const { return step_[uint8_t(c.kind_)]; }

    private:
        float step_[kKinds];
    };
};
static_assert(sizeof(AnimClock) == 1);
