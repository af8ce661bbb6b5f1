#pragma once
// How the arena canvas ("GameElement") compares with its 1080 x 1920 reference, for the
// arena pieces that lay themselves out on their own (boss dust, obstacle groups, mask).
#include "engine/core/math.h"

namespace ArenaFit {

inline constexpr eng::Vec2 kReferenceResolution{1080, 1920};

// (current width / reference width, current height / reference height).
eng::Vec2 Ratio();
// A tall screen with a notch: height / width of at least 2.16.
bool IsTallScreen();

} // namespace ArenaFit
