#pragma once
// Runs each phase of a run: GameSystem first, then the arena managers and screens in a fixed
// order. Later steps of a phase wait on one-shot slots of the boss, the cannon registry and
// the HUD. While it lives it takes the arena's and the HUD's calls into the flow and opens the
// settlement screen for the run state.
#include "engine/core/handle.h"
#include "flow/player_data/game_state.h"
#include "framework/singleton/scene_singleton.h"

class GameUI;

class GameManager : public Zeph::SceneSingleton<GameManager> {
public:
    template <class R> static void Reflect(R& r) {
        r.Method("GameSetup", &GameManager::GameSetup);
        r.Method("GameStart", &GameManager::GameStart);
        r.Method("GamePause", &GameManager::GamePause);
        r.Method("GameContinue", &GameManager::GameContinue);
        r.Method("GameRevive", &GameManager::GameRevive);
        r.Method("GameClose", &GameManager::GameClose);
    }

    void GameSetup();
    void GameResetup();
    void GameStart();
    void GamePlay();
    void GamePause();
    void GameContinue();
    void GameEnd(GameEndState endState);
    void GameRevive();
    void GameSettlement(bool isRevive);
    void NextLevel();
    void GameClose();

    GameEndState EndState() const { return _endState; }

    // The game screen's HUD, or null (logged) when the scene has none.
    static GameUI* Hud();

protected:

private:
    void AfterTimeSlow();
    void AfterBossHidden();

    GameEndState _endState = GameEndState::Collsiion;
};
