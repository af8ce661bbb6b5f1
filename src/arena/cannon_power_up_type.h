#pragma once
// The seven power-up kinds a cannon stores, and the parts of a cannon that change look.
#include <cstdint>

#include "engine/core/enum_traits.h"

enum class CannonPowerUpType : int32_t {
    Level = 0,
    ShellCount = 1,
    FireRate = 2,
    Shield = 3,
    Item_Chance = 4,
    Item_Boom = 5,
    Item_ShellRecover = 6,
};

ENG_REFLECT_ENUM(CannonPowerUpType, {"Level", 0}, {"ShellCount", 1}, {"FireRate", 2}, {"Shield", 3},
                 {"Item_Chance", 4}, {"Item_Boom", 5}, {"Item_ShellRecover", 6});

enum class CannonBodyType : int32_t { Barrel = 0, Muzzle = 1, Shield = 2 };

ENG_REFLECT_ENUM(CannonBodyType, {"Barrel", 0}, {"Muzzle", 1}, {"Shield", 2});
