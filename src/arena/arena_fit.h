#pragma once
// How the arena canvas ("GameElement") compares with its reference resolution, for the
// arena pieces that lay themselves out on their own (boss dust, obstacle groups, mask).
#include "engine/core/math.h"

class CanvasControl;

namespace ArenaFit {

inline constexpr const char* kControlName = "GameElement";

// The arena canvas's control; null (and logged) when the scene has none.
CanvasControl* Control();
// (current width / reference width, current height / reference height); (1, 1) without a
// control.
eng::Vec2 Ratio();
// A tall screen with a notch.
bool IsTallScreen();

} // namespace ArenaFit
