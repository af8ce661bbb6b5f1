#pragma once
// The run phases the screens ask for (set up, close, continue, revive, settle): ports to the
// game manager's operations of the same name, connected by the game's assembly.
#include "framework/wiring/port.h"

struct RunFlow {
    RunFlow() = delete;

    inline static Zeph::Port<void()> Setup{"RunFlow.Setup"};
    inline static Zeph::Port<void()> Close{"RunFlow.Close"};
    inline static Zeph::Port<void()> Continue{"RunFlow.Continue"};
    inline static Zeph::Port<void()> Revive{"RunFlow.Revive"};
    inline static Zeph::Port<void(bool isRevive)> Settlement{"RunFlow.Settlement"};

    static void GameSetup() { Setup(); }
    static void GameClose() { Close(); }
    static void GameContinue() { Continue(); }
    static void GameRevive() { Revive(); }
    static void GameSettlement(bool isRevive) { Settlement(isRevive); }
};
