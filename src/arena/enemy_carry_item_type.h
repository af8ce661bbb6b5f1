/*
 * Names the items an enemy can carry and registers those names for reflection.
 */
#pragma once
#include <cstdint>

#include "engine/core/enum_traits.h"

enum class EnemyCarryItemType : int32_t { None = 0, GoldPlus = 1, ShellRecover = 2, Boom = 3 };

ENG_REFLECT_ENUM(EnemyCarryItemType, {"None", 0}, {"GoldPlus", 1}, {"ShellRecover", 2}, {"Boom", 3});
