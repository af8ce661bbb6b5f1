#pragma once
// What the cannon registry (the arena's CannonManager, which holds the power-up tables)
// charges and allows, for the affordability checks of GameTool; ports connected by the
// game's assembly.
#include <cstdint>

#include "flow/player_data/cannon_type.h"
#include "framework/wiring/port.h"

enum class CannonPowerUpType : int32_t;

struct CannonPriceList {
    CannonPriceList() = delete;

    // CannonManager.GetPowerUpCost: the price of the next level of a power-up.
    inline static Zeph::Port<int32_t(CannonType, CannonPowerUpType)> PowerUpCost{"CannonPriceList.PowerUpCost"};
    // CannonManager.GetUnlcokCost.
    inline static Zeph::Port<int32_t(CannonType)> UnlockCost{"CannonPriceList.UnlockCost"};
    // CannonManager.IsMaxLevel.
    inline static Zeph::Port<bool(CannonType, CannonPowerUpType)> IsMaxLevel{"CannonPriceList.IsMaxLevel"};
};
