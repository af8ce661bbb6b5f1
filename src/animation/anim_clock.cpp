/*
 * Reads the step afresh on each call; a source_ matching no case gives zero.
 */
#include "animation/anim_clock.h"

#include "engine/core/time.h"

float AnimClock::Step() const {
    switch (source_) {
    case Source::ByType: return TimeManager::GetDeltaTime(type_);
    case Source::Animation: return TimeManager::AnimDeltaTime();
    case Source::Real: return eng::Time::unscaledDeltaTime();
    }
    return 0.0f;
}
