/*
 * The fixed step follows the game clock, so it is 0 while paused.
 */
#include "framework/update/game_time_manager.h"

float TimeManager::FixedDeltaTime() { return eng::Time::fixedDeltaTime() * DeltaTimeScale * TimeScale; }
