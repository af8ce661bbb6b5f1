#pragma once
// A single coin text rolling up to a new figure on the engine's frame clock: at most half a
// second (100 coins a second below that), a quiet coin tick about once per three coins of
// the target, and the exact figure at the end. A target at or below the shown figure is
// written at once.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

struct CoinRoll {
    // The whole number the text shows (0 for an empty or unreadable one).
    static int32_t Shown(const eng::Text* text);
    static eng::Routine Run(eng::Handle<eng::Text> text, int32_t target);
};
