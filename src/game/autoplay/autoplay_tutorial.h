#pragma once
// The built-in player's part while the tutorial runs. It looks at the tutorial's overlay as
// a new player would (which panel is shown, whether its button has come alive, where the
// barrel points) and names the one place to press, or nothing while the tutorial is talking;
// the player presses there through the pointer input like any other control.
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

enum class TeachStatus : int32_t;

class AutoplayTutorial {
public:
    // Whether a tutorial is on screen.
    static bool Running();
    // Once a frame while it runs: where to press now, if anything.
    std::optional<eng::Vec2> Look(float dt);

private:
    TeachStatus _status{}; // None
    float _shownFor = 0; // how long the current thing to press has been in view
};
