#pragma once
// The main scene's start-up, in the game's fixed order: player data, sound, cannon, run
// state, gift counter, texts, the boss's entrance (then the menu), purchases.
#include "engine/core/component.h"

class GameLogic : public eng::Component {
public:
    template <class R> static void Reflect(R&) {}

    void Awake() override;
};
