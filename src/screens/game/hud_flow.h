#pragma once
// The HUD's calls into the run's flow (GameManager.GameStart, GameManager.GamePause), ports
// that the game's assembly connects.
#include "framework/wiring/port.h"

struct HudFlow {
    HudFlow() = delete;

    inline static Zeph::Port<void()> OnGameStart{"HudFlow.OnGameStart"};
    inline static Zeph::Port<void()> OnGamePause{"HudFlow.OnGamePause"};

    static void GameStart() { OnGameStart(); }
    static void GamePause() { OnGamePause(); }
};
