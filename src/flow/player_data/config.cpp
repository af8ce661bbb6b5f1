/*
 * Answers the static tuning accessors from the scene's Config instance, or from default values
 * when there is none.
 */
#include "flow/player_data/config.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

ENG_COMPONENT(Config);

const Config& Config::Current() {
    if (const Config* config = Instance()) return *config;
    eng::Log::Error("Config: no instance in the scene to read; using the initial values");
    // Built on the first miss and kept until exit, so the returned reference stays valid.
    static const Config fallback;
    return fallback;
}

int32_t Config::AdPerPlayCount() { return Current()._adPerPlayCount; }
int32_t Config::TakeGiftCount() { return Current()._giftCount; }
eng::Vec2 Config::GiftRange() { return Current()._giftRange; }
eng::Vec2 Config::RewardRange() { return Current()._rewardRange; }
