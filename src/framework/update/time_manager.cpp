/*
 * Computes the framework's clocks afresh on each call from the engine's frame time and the static
 * factors, so a factor changed mid-frame already affects later reads in that frame.
 */
#include "framework/update/time_manager.h"

#include "engine/core/time.h"

namespace Zeph {

float TimeManager::AnimDeltaTime() { return eng::Time::deltaTime() * AnimTimeScale * TimeScale; }
float TimeManager::GameDeltaTime() { return eng::Time::deltaTime() * GameTimeScale * TimeScale; }
float TimeManager::UnScaleDeltaTime() { return eng::Time::unscaledDeltaTime(); }

float TimeManager::GetDeltaTime(TimeType timeType) {
    switch (timeType) {
    case TimeType::UnScale: return UnScaleDeltaTime();
    case TimeType::Animation: return AnimDeltaTime();
    case TimeType::Game: return GameDeltaTime();
    }
    return 0.0f;
}

} // namespace Zeph
