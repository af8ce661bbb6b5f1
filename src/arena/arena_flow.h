#pragma once
// The arena's calls upward: into the run's flow, the HUD and the tutorial. Each is a port that
// the game's assembly (game/assembly/game_wiring.cpp) connects; tests swap in recorders.
#include "flow/player_data/game_state.h"
#include "framework/wiring/port.h"

struct ArenaFlow {
    ArenaFlow() = delete;

    // The run is lost (GameManager.GameEnd).
    inline static Zeph::Port<void(GameEndState)> OnGameEnd{"ArenaFlow.OnGameEnd"};
    // The cannon died while set up for the tutorial (TeachManager.CannonDie).
    inline static Zeph::Port<void()> OnTeachCannonDie{"ArenaFlow.OnTeachCannonDie"};
    // The boss died: the stage is won (GameManager.NextLevel).
    inline static Zeph::Port<void()> OnNextLevel{"ArenaFlow.OnNextLevel"};
    // The boss's HP reached 0: the HUD hides the fire area and locks pause (GameUI.GameEnd).
    inline static Zeph::Port<void()> OnHudGameEnd{"ArenaFlow.OnHudGameEnd"};
    // The tutorial's boss died (TeachManager.BossDie).
    inline static Zeph::Port<void()> OnTeachBossDie{"ArenaFlow.OnTeachBossDie"};

    static void GameEnd(GameEndState state) { OnGameEnd(state); }
    static void TeachCannonDie() { OnTeachCannonDie(); }
    static void NextLevel() { OnNextLevel(); }
    static void HudGameEnd() { OnHudGameEnd(); }
    static void TeachBossDie() { OnTeachBossDie(); }
};
