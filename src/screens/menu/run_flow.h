#pragma once
// The run phases the screens ask for (set up, close, continue, revive, settle). The game
// manager installs its own operations here; until it has, each falls back to GameSystem's
// transition of the same name, so a button never calls into nothing.
#include <functional>

struct RunFlow {
    RunFlow() = delete;

    inline static std::function<void()> Setup;
    inline static std::function<void()> Close;
    inline static std::function<void()> Continue;
    inline static std::function<void()> Revive;
    inline static std::function<void(bool isRevive)> Settlement;

    static void GameSetup();
    static void GameClose();
    static void GameContinue();
    static void GameRevive();
    static void GameSettlement(bool isRevive);

    static void Reset();
};
