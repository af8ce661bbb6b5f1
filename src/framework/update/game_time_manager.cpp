#include "framework/update/game_time_manager.h"

#include "engine/core/time.h"

float TimeManager::DeltaTime() { return eng::Time::deltaTime() * DeltaTimeScale * TimeScale; }
float TimeManager::FixedDeltaTime() { return eng::Time::fixedDeltaTime() * DeltaTimeScale * TimeScale; }
float TimeManager::AnimDeltaTime() { return eng::Time::deltaTime() * AnimDeltaTimeScale * TimeScale; }
float TimeManager::UnscaleDeltaTime() { return eng::Time::deltaTime(); }

float TimeManager::GetDeltaTime(TimeType type) {
    switch (type) {
    case TimeType::UnScale: return UnscaleDeltaTime();
    case TimeType::Game: return DeltaTime();
    case TimeType::Animation: return AnimDeltaTime();
    }
    return 0.0f;
}
