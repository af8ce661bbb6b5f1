#pragma once
// The run's state (stage, run coins, score, state, revives) and its transitions with their
// bookkeeping: banking coins, best score and best stage. Every change of state, stage, score
// and run coins is broadcast, so screens listen instead of polling.
#include <cstdint>
#include <functional>

#include "flow/player_data/game_state.h"
#include "framework/wiring/port.h"

class GameSystem {
public:
    GameSystem() = delete;

    static GameState State() { return _state; }
    // Writing the current state again sends nothing.
    static void SetState(GameState value);
    static int32_t Level() { return _level; }
    static void SetLevel(int32_t value);
    static int32_t Coin() { return _coin; }
    static void SetCoin(int32_t value);
    static int32_t Score() { return _score; }
    static void SetScore(int32_t value);

    inline static int32_t ReviveCount = 0;
    inline static bool GameOver = false;
    inline static bool IsBest = false;
    inline static bool _gameStart = false;

    static void Init();
    static void Setup();
    static void ReSetup();
    static void Start();
    static void Play();
    static void Pause();
    static void Continue();
    static void End();
    static void Revive();
    static void Settlement(bool isRevive);
    static void NextLevel();
    static void Close();

    // The settlement screen (SettlementUI.OpenForRun), connected by the game's assembly.
    inline static Zeph::Port<void(bool isRevive)> OpenSettlementScreen{"GameSystem.OpenSettlementScreen"};

    // Back to the values before start-up (tests and a scene reload).
    static void Reset();

private:
    // Best stage, best score and IsBest, then the run coins banked.
    static void RecordBestAndBank();
    static void CountPlay();

    inline static GameState _state = GameState::None;
    inline static int32_t _level = 0;
    inline static int32_t _coin = 0;
    inline static int32_t _score = 0;
};
