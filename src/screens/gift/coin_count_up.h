#pragma once
// Coin figures that change while a screen is shown count up to their new value: at most half
// a second (100 coins a second below that), with the coin sound about once per three coins
// of the target but at most once a frame. Runs on the unscaled clock, so it counts while the
// game is paused. Every text in the list shows the same figure.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

struct CoinCountUp {
    float duration = 0; // seconds; not positive: the target is written at once
    float tick = 0;     // seconds between coin sounds

    // The timing of a count from start to target.
    static CoinCountUp For(int32_t start, int32_t target);

    // The whole number a coin text shows (0 for an empty or unreadable one).
    static int32_t ReadFigure(const eng::Text* text);

    // Counts to target in every text. fromShownFigure (the screens' counters): first wait, a
    // frame at a time, while the coin-reward page is up (they hold still behind it), then
    // count from the figure the first text shows. Otherwise (the page itself) count from 0.
    static eng::Routine Run(std::vector<eng::Handle<eng::Text>> texts, int32_t target, bool fromShownFigure);
};
