#pragma once
// Which screen (UIType) and where a screen is in its life (UIState).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/method_arg.h"

enum class UIType : int32_t { Menu = 0, Game = 1, Setting = 2, Revive = 3, Settlement = 4, PowerUp = 5, IAP = 6 };

enum class UIState : int32_t { None = 0, Init = 1, Ready = 2, Opening = 3, Opened = 4, Closing = 5, Closed = 6 };

// What a screen is opened with: empty, or one string ("Normal", "Game", "Teaching").
using UIArgs = std::vector<eng::MethodArg>;

ENG_REFLECT_ENUM(UIType, {"Menu", 0}, {"Game", 1}, {"Setting", 2}, {"Revive", 3}, {"Settlement", 4}, {"PowerUp", 5},
                 {"IAP", 6});
ENG_REFLECT_ENUM(UIState, {"None", 0}, {"Init", 1}, {"Ready", 2}, {"Opening", 3}, {"Opened", 4}, {"Closing", 5},
                 {"Closed", 6});
