#pragma once
// The framework's own clocks (used by the frame animation player): animation and game clocks
// follow the engine's frame time, which includes the engine's global time scale, times their
// factors; the unscaled clock is the engine's real frame time, untouched by any scale.
#include <cstdint>

#include "engine/core/enum_traits.h"

namespace Zeph {

// Numbered differently from the game's own TimeType.
enum class TimeType : int32_t { UnScale = 0, Animation = 1, Game = 2 };

class TimeManager {
public:
    static inline float TimeScale = 1.0f;     // master factor
    static inline float AnimTimeScale = 1.0f; // factor of the animation clock
    static inline float GameTimeScale = 1.0f; // factor of the game clock

    static float AnimDeltaTime();
    static float GameDeltaTime();
    static float UnScaleDeltaTime();
    // 0 for a value that is not a member.
    static float GetDeltaTime(TimeType timeType);
};

} // namespace Zeph

ENG_REFLECT_ENUM(Zeph::TimeType, {"UnScale", 0}, {"Animation", 1}, {"Game", 2});
