/*
 * Gives the obstacle kinds fixed integer values with reflected names, and pairs a kind with its
 * colour in a record that can be matched by kind.
 */
#pragma once
// Obstacle kinds and their colours.
#include <cstdint>

#include "engine/core/enum_traits.h"
#include "engine/core/math.h"

enum class ObstacleType : int32_t { Rebound = 0, Thorn = 1, Coin = 2 };

// Repeats the enum by hand, so a new kind needs an entry here too.
ENG_REFLECT_ENUM(ObstacleType, {"Rebound", 0}, {"Thorn", 1}, {"Coin", 2});

struct ObstacleStatus {
    ObstacleType Type = ObstacleType::Rebound;
    eng::Color Color{0, 0, 0, 0};
    bool IsThis(ObstacleType type) const { return Type == type; }

    template <class R> static void Reflect(R& r) {
        r.Field("Type", &ObstacleStatus::Type);
        r.Field("Color", &ObstacleStatus::Color);
    }
};
