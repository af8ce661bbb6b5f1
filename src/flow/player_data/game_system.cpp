/*
 * Drives a run through its states and announces each change by message. Setup prepares a run,
 * Start begins it, and Play and Pause switch the time scale between 1 and 0. Coins and score
 * gather in memory during the run; Settlement, NextLevel and Revive move the coins into the player
 * data. DataSystem must be loaded first, since the level comes from the stored stage.
 */
#include "flow/player_data/game_system.h"

#include "engine/core/log.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {

template <class T>
void Broadcast(const char* name, const char* key, T value) {
    Zeph::Message message(name, std::any{});
    message.Set(key, value);
    Zeph::MessageCenter::Instance()._SendMessage(message);
}

} // namespace

void GameSystem::SetState(GameState value) {
    // Entering the current state again sends no message, while the number setters below announce
    // even an equal value.
    if (value == _state) return;
    // One line per change, so a run can be followed from its log.
    eng::Log::Info("game state: " + eng::EnumName(_state) + " -> " + eng::EnumName(value));
    // Assigned before the message goes out, so a handler that reads the state finds the new one.
    _state = value;
    Broadcast(Zeph::MessageName::GameStateChanged, Zeph::MessageKey::State, value);
}

void GameSystem::SetLevel(int32_t value) {
    _level = value;
    Broadcast(Zeph::MessageName::LevelChanged, Zeph::MessageKey::Level, value);
}

void GameSystem::SetCoin(int32_t value) {
    _coin = value;
    Broadcast(Zeph::MessageName::CoinChanged, Zeph::MessageKey::Coin, value);
}

void GameSystem::SetScore(int32_t value) {
    _score = value;
    Broadcast(Zeph::MessageName::ScoreChanged, Zeph::MessageKey::Score, value);
}

void GameSystem::Init() {
    SetState(GameState::Init);
    SetLevel(DataSystem::Stage());
    GameTool::SetTimeScale(0);
}

void GameSystem::Setup() {
    GameOver = false;
    _gameStart = false;
    ReviveCount = 0;
    SetLevel(DataSystem::Stage());
    // Written to the fields directly, so this reset sends no coin or score message.
    _coin = 0;
    _score = 0;
    GameTool::SetTimeScale(0);
    SetState(GameState::Setup);
}

void GameSystem::ReSetup() {
    SetState(GameState::Setup);
    Start();
}

void GameSystem::Start() {
    // Clears just the run's coins; score and revive count carry over when ReSetup leads here.
    _coin = 0;
    _gameStart = true;
    SetState(GameState::Start);
    Play();
}

void GameSystem::Play() {
    GameTool::SetTimeScale(1);
    SetState(GameState::Playing);
}

void GameSystem::Pause() {
    GameTool::SetTimeScale(0);
    SetState(GameState::Pause);
}

void GameSystem::Continue() {
    SetState(GameState::Continue);
    // A run that has begun resumes with its coins; one only set up goes through Start.
    if (_gameStart)
        Play();
    else
        Start();
}

void GameSystem::End() {
    GameTool::SetTimeScale(0);
    GameOver = true;
    if (ReviveCount >= 5) Settlement(false);
    SetState(GameState::End);
}

void GameSystem::Revive() {
    ReviveCount += 1;
    GameOver = false;
    // Banks the run's coins before clearing them, so a later settlement cannot pay them twice: 100
    // stored and 30 earned give 130, and 20 more earned after the revive give 150.
    DataSystem::SetCoin(GameTool::AddClamped(DataSystem::Coin(), _coin));
    _coin = 0;
    SetState(GameState::Revive);
}

void GameSystem::Settlement(bool isRevive) {
    SetState(GameState::Settlement);
    RecordBestAndBank();
    OpenSettlementScreen(isRevive);
    CountPlay();
}

void GameSystem::NextLevel() {
    SetState(GameState::Next);
    CountPlay();
    // Raised before RecordBestAndBank, which then stores the new level as the stage: finishing
    // level 7 with stage 7 stored saves 8.
    SetLevel(GameTool::AddClamped(_level, 1));
    // The run coins stay in the field so the stage-complete display can count them up.
    RecordBestAndBank();
}

void GameSystem::Close() {
    GameTool::SetTimeScale(0);
    // Drops the run's level in favour of the stored stage.
    SetLevel(DataSystem::Stage());
    SetState(GameState::Close);
}

void GameSystem::RecordBestAndBank() {
    // The stored stage only moves up here; replaying a lower level leaves it alone.
    if (DataSystem::Stage() < _level) DataSystem::SetStage(_level);
    // Strictly greater, so equalling the best score does not count as a new best.
    IsBest = DataSystem::Best() < _score;
    if (IsBest) DataSystem::SetBest(_score);
    DataSystem::SetCoin(GameTool::AddClamped(DataSystem::Coin(), _coin));
}

void GameSystem::CountPlay() {
    // The gift counter keeps the play count and stores it.
    GiftSystem::Instance().AddPlayCount();
}

void GameSystem::Reset() {
    _state = GameState::None;
    _level = _coin = _score = 0;
    ReviveCount = 0;
    GameOver = IsBest = _gameStart = false;
}
