#pragma once
// The HUD's calls into the run's flow (GameManager.GameStart, GameManager.GamePause). Each is
// a replaceable hook installed by the flow when it starts, and by tests as recorders; a call
// with no hook installed is logged and does nothing, so the HUD also works on its own.
#include <functional>

struct HudFlow {
    inline static std::function<void()> OnGameStart;
    inline static std::function<void()> OnGamePause;

    static void GameStart();
    static void GamePause();

    // Both hooks back to not installed (tests).
    static void Reset();
};
