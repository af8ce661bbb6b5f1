#pragma once
// The run's state and how a run was lost. The numbers are fixed: messages carry them.
#include <cstdint>

#include "engine/core/enum_traits.h"

enum class GameState : int32_t {
    None = 0,
    Init = 1,
    Setup = 2,
    Start = 3,
    Playing = 4,
    Pause = 5,
    Continue = 6,
    Revive = 7,
    End = 8,
    Settlement = 9,
    Next = 10,
    Close = 11,
};

ENG_REFLECT_ENUM(GameState, {"None", 0}, {"Init", 1}, {"Setup", 2}, {"Start", 3}, {"Playing", 4},
                 {"Pause", 5}, {"Continue", 6}, {"Revive", 7}, {"End", 8}, {"Settlement", 9},
                 {"Next", 10}, {"Close", 11});

enum class GameEndState : int32_t {
    Collsiion = 0, // an enemy reached the cannon after its shield was gone
    NoBullet = 1,  // no shells left and none in flight
};

ENG_REFLECT_ENUM(GameEndState, {"Collsiion", 0}, {"NoBullet", 1});
