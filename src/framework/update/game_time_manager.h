#pragma once
// The game's clocks: the game clock drives the arena, the animation clock the timed
// animations, the unscaled clock the screens. Pausing sets DeltaTimeScale and
// AnimDeltaTimeScale to 0 and leaves the screens running. All three follow the engine's
// frame time, which already includes the engine's global time scale, so slow motion slows
// even the "unscaled" clock. (The framework keeps its own Zeph::TimeManager beside this.)
#include <cstdint>

#include "engine/core/enum_traits.h"
#include "engine/core/time.h"

enum class TimeType : int32_t { UnScale = 0, Game = 1, Animation = 2 };

class TimeManager {
public:
    static inline float TimeScale = 1.0f;          // master factor; nothing in the game changes it
    static inline float DeltaTimeScale = 1.0f;     // factor of the game clock
    static inline float AnimDeltaTimeScale = 1.0f; // factor of the animation clock

    // Inline: every running animation reads its clock every frame.
    static float DeltaTime() { return eng::Time::deltaTime() * DeltaTimeScale * TimeScale; }
    static float FixedDeltaTime();
    static float AnimDeltaTime() { return eng::Time::deltaTime() * AnimDeltaTimeScale * TimeScale; }
    static float UnscaleDeltaTime() { return eng::Time::deltaTime(); }
    // 0 for a value that is not a member.
    static float GetDeltaTime(TimeType type) {
        switch (type) {
        case TimeType::UnScale: return UnscaleDeltaTime();
        case TimeType::Game: return DeltaTime();
        case TimeType::Animation: return AnimDeltaTime();
        }
        return 0.0f;
    }
};

ENG_REFLECT_ENUM(TimeType, {"UnScale", 0}, {"Game", 1}, {"Animation", 2});
