#pragma once
// A built-in player for headless runs, soaks and scenario tests. It looks at the screen as a
// player would (which controls are shown, where the barrel points, where the enemies are)
// and acts only through the engine's pointer input at screen positions: it presses the menu's
// start, taps to start,
// fires when the aiming line runs past a live enemy or it has waited long enough, and takes
// the next stage. Its own generator is seeded from --seed, so a run replays exactly and the
// game's draws are left as they are.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Engine;
}

class Autoplayer : public eng::Component {
public:
    template <class R> static void Reflect(R&) {}

    // Places the player on a persistent object when the run was started with --autoplay;
    // returns whether it did.
    static bool PlaceIfAsked(eng::Engine& engine);

    void Seed(uint64_t seed) { _rng.seed(seed); }
    int Taps() const { return _taps; }
    int Shots() const { return _shots; }

    void Update() override;

    // The screen pixel at the centre of the shown control bound to this handler, if any.
    static std::optional<eng::Vec2> FindControl(const std::string& method);
    // Whether the barrel's line from the cannon passes a live enemy.
    static bool AimingAtEnemy();

private:
    void Tap(eng::Vec2 screen);
    void Press(eng::Vec2 screen);
    float Draw(float min, float max);

    std::mt19937_64 _rng{1};
    std::optional<eng::Vec2> _releaseAt; // a press to lift next frame
    float _wait = 0;                     // seconds before the next look at the screen
    float _sinceShot = 0;
    float _patience = 1.5f;
    int _taps = 0;
    int _shots = 0;
};
