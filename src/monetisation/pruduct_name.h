#pragma once
// The store's two coin packs, in the order the shop shows them.
#include <cstdint>

#include "engine/core/enum_traits.h"

enum class PruductName : int32_t {
    金币礼包1 = 0, // coin pack 1, "rd_coin"
    金币礼包2 = 1, // coin pack 2, "rd_coin_2"
};

ENG_REFLECT_ENUM(PruductName, {"金币礼包1", 0}, {"金币礼包2", 1});
