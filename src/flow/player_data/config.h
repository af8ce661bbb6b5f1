#pragma once
// Tuning values placed on a scene object of the main scene; the static accessors read the
// scene's instance.
#include <cstdint>

#include "engine/core/math.h"
#include "framework/singleton/scene_singleton.h"

class Config : public Zeph::SceneSingleton<Config> {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("_adPerPlayCount", &Config::_adPerPlayCount);
        r.Field("_giftCount", &Config::_giftCount);
        r.Field("_giftRange", &Config::_giftRange);
        r.Field("_rewardRange", &Config::_rewardRange);
    }

    static int32_t AdPerPlayCount();
    // Plays needed before a gift can be taken.
    static int32_t TakeGiftCount();
    // x = minimum, y = maximum coins of a gift or stage reward roll.
    static eng::Vec2 GiftRange();
    static eng::Vec2 RewardRange();

private:
    // The instance to read, or the initial values (with an error line) once the scene's
    // instance is gone, so a late reader gets sane numbers instead of a crash.
    static const Config& Current();

    int32_t _adPerPlayCount = 5;
    int32_t _giftCount = 5;
    eng::Vec2 _giftRange{50, 100};
    eng::Vec2 _rewardRange{50, 250};
};
