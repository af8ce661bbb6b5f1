/*
 * Walks GameSystem through a run and checks its messages, its clocks and what it banks into
 * DataSystem. GameSystem holds the state of the current run in statics, and its phase calls, such
 * as Setup, Start, End and Settlement, change that state and announce it. The fixture records the
 * state messages and the requests for the settlement screen in order, so a test can compare whole
 * sequences. Coins of the run are separate from the player's balance until they are banked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/kv_store.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "framework/update/game_time_manager.h"
#include "support/port_swaps.h"

namespace {

class GameSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetStore(nullptr);
        Zeph::MessageCenter::Instance().RemoveAllListener();
        DataSystem::Load();
        GameSystem::Reset();
        GiftSystem::ResetForTesting();
        // Replaces the function that opens the settlement screen with one that records its
        // argument, so no screen is needed here.
        ports.Put(GameSystem::OpenSettlementScreen, [this](bool isRevive) { settlementScreens.push_back(isRevive); });
        playsBefore = DataSystem::PlayCount();
        // Registered after Reset, so whatever Reset announces is not recorded.
        Listen(Zeph::MessageName::GameStateChanged, [this](Zeph::Message& m) {
            states.push_back(m.Get<GameState>(Zeph::MessageKey::State, GameState::None));
        });
    }
    void TearDown() override {
        // The handlers capture the fixture, so they go before Reset can announce anything.
        Zeph::MessageCenter::Instance().RemoveAllListener();
        GameSystem::Reset();
        GameTool::SetTimeScale(1);
        eng::SetStore(nullptr);
    }
    // Handlers share this as their owner, so each gets its own number to stay distinct.
    void Listen(const char* name, std::function<void(Zeph::Message&)> fn) {
        Zeph::MessageCenter::Instance().AddListener(
            name, Zeph::Common::Message::MessageEventHandler::FromFunction(this, std::move(fn), ++listeners));
    }
    // A run set up and started, with some coins and score of this stage.
    void StartRun(int coins, int score) {
        // The order matters: starting a run clears its coins, so they are set afterwards. The
        // states sent on the way are then dropped, and a test sees only those it causes itself.
        GameSystem::Setup();
        GameSystem::Start();
        GameSystem::SetCoin(coins);
        GameSystem::SetScore(score);
        states.clear();
    }

    std::vector<GameState> states;
    std::vector<bool> settlementScreens;
    test::PortSwaps ports;
    int playsBefore = 0;
    int Plays() const { return DataSystem::PlayCount() - playsBefore; }
    int listeners = 0;
};

} // namespace

TEST_F(GameSystemTest, StateMessagesOnlyOnChangeOthersOnEveryWrite) {
    int levels = 0, scores = 0, coins = 0;
    Listen(Zeph::MessageName::LevelChanged, [&](Zeph::Message&) { ++levels; });
    Listen(Zeph::MessageName::ScoreChanged, [&](Zeph::Message&) { ++scores; });
    Listen(Zeph::MessageName::CoinChanged, [&](Zeph::Message&) { ++coins; });
    GameSystem::SetState(GameState::Init);
    GameSystem::SetState(GameState::Init);
    for (int i = 0; i < 2; ++i) {
        GameSystem::SetLevel(3);
        GameSystem::SetScore(7);
        GameSystem::SetCoin(9);
    }
    // Setting the same state twice gives one message, while level, score and coins are announced
    // on both writes.
    EXPECT_EQ(states, std::vector<GameState>{GameState::Init});
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(scores, 2);
    EXPECT_EQ(coins, 2);
}

TEST_F(GameSystemTest, PhasesWalkTheStatesAndSwitchTheClocks) {
    DataSystem::SetStage(4);
    GameSystem::Init();
    EXPECT_EQ(GameSystem::Level(), 4);
    EXPECT_EQ(TimeManager::DeltaTimeScale, 0.0f);

    GameSystem::Setup();
    EXPECT_EQ(TimeManager::AnimDeltaTimeScale, 0.0f);
    // Pause then continue before the first tap goes through Start.
    GameSystem::Pause();
    states.clear();
    // The run has not started, so Continue goes through Start, which sets _gameStart and brings
    // both clocks back to 1. The later Continue finds the flag set and skips that step.
    GameSystem::Continue();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Continue, GameState::Start, GameState::Playing}));
    EXPECT_TRUE(GameSystem::_gameStart);
    EXPECT_EQ(TimeManager::DeltaTimeScale, 1.0f);
    EXPECT_EQ(TimeManager::AnimDeltaTimeScale, 1.0f);

    // Once started, continue only plays.
    GameSystem::Pause();
    states.clear();
    GameSystem::Continue();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Continue, GameState::Playing}));

    states.clear();
    GameSystem::ReSetup();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Setup, GameState::Start, GameState::Playing}));
}

TEST_F(GameSystemTest, TheSixthLossSettlesAtOnce) {
    for (int revives = 0; revives <= 5; ++revives) {
        StartRun(0, 0);
        settlementScreens.clear();
        // Set after StartRun, so that nothing in the start can overwrite it.
        GameSystem::ReviveCount = revives;
        GameSystem::End();
        EXPECT_TRUE(GameSystem::GameOver);
        EXPECT_EQ(TimeManager::DeltaTimeScale, 0.0f);
        // With 0 to 4 revives used, End only announces the end and leaves the choice open. At 5 it
        // settles first, so Settlement comes before End and the screen is asked for without a
        // revive.
        if (revives < 5) {
            EXPECT_EQ(states, std::vector<GameState>{GameState::End}) << revives;
            EXPECT_TRUE(settlementScreens.empty()) << revives;
        } else {
            EXPECT_EQ(states, (std::vector<GameState>{GameState::Settlement, GameState::End}));
            EXPECT_EQ(settlementScreens, std::vector<bool>{false});
        }
    }
}

TEST_F(GameSystemTest, StageCompletionBanksAndTheNextStartCountsAfresh) {
    DataSystem::SetCoin(100);
    DataSystem::SetStage(1);
    StartRun(30, 50);
    // Banks the 30 coins on top of 100, giving 130, raises the stored stage and best score, and
    // counts one play.
    GameSystem::NextLevel();
    EXPECT_EQ(states, std::vector<GameState>{GameState::Next});
    EXPECT_EQ(GameSystem::Level(), 2);
    EXPECT_EQ(DataSystem::Stage(), 2);
    EXPECT_EQ(DataSystem::Best(), 50);
    EXPECT_TRUE(GameSystem::IsBest);
    EXPECT_EQ(DataSystem::Coin(), 130);
    EXPECT_EQ(GameSystem::Coin(), 30); // kept for the stage-complete display
    EXPECT_EQ(Plays(), 1);

    // Clears the run's coins, so the next settlement adds only the new 5: 130 + 5 = 135. Had the
    // 30 stayed, they could be banked twice.
    GameSystem::ReSetup();
    EXPECT_EQ(GameSystem::Coin(), 0);
    GameSystem::SetCoin(5);
    GameSystem::Settlement(true);
    EXPECT_EQ(DataSystem::Coin(), 135);
    EXPECT_EQ(settlementScreens, std::vector<bool>{true});
    EXPECT_EQ(Plays(), 2);
    EXPECT_FALSE(GameSystem::IsBest); // the same score is no new best
}

TEST_F(GameSystemTest, BestsAreOnlyRaised) {
    DataSystem::SetStage(9);
    DataSystem::SetBest(500);
    StartRun(0, 20);
    // Level 3 and score 20 are both below the stored 9 and 500, so settling must leave those
    // alone.
    GameSystem::SetLevel(3);
    GameSystem::Settlement(false);
    EXPECT_EQ(DataSystem::Stage(), 9);
    EXPECT_EQ(DataSystem::Best(), 500);
    EXPECT_FALSE(GameSystem::IsBest);
}

TEST_F(GameSystemTest, ReviveBanksAndCloseDoesNot) {
    DataSystem::SetCoin(10);
    StartRun(7, 0);
    GameSystem::End();
    // Banks the 7 coins, 10 + 7 = 17, and empties the run's count so they are not added again.
    GameSystem::Revive();
    EXPECT_EQ(GameSystem::ReviveCount, 1);
    EXPECT_FALSE(GameSystem::GameOver);
    EXPECT_EQ(DataSystem::Coin(), 17);
    EXPECT_EQ(GameSystem::Coin(), 0);
    EXPECT_EQ(states.back(), GameState::Revive);

    GameSystem::Start();
    GameSystem::SetCoin(40);
    GameSystem::Pause();
    DataSystem::SetStage(6);
    // The 40 coins of the abandoned run are lost and the balance stays at 17. The level is taken
    // again from the stored stage, here 6.
    GameSystem::Close();
    EXPECT_EQ(DataSystem::Coin(), 17);
    EXPECT_EQ(GameSystem::Level(), 6);
    EXPECT_EQ(states.back(), GameState::Close);
}

TEST_F(GameSystemTest, BankingHoldsAtTheTopOfTheCounter) {
    // Banking 100 would pass the limit by 95, so the balance stops at kCoins.
    DataSystem::SetCoin(DataLimit::kCoins - 5);
    StartRun(100, 0);
    GameSystem::Settlement(false);
    EXPECT_EQ(DataSystem::Coin(), DataLimit::kCoins);
}

TEST(GameToolTest, ColorRichText) {
    EXPECT_EQ(GameTool::GetColorRichText("#FF0000FF", "3"), "<color=#FF0000FF>3</color>");
    // A colour given as numbers becomes hex pairs, red to alpha, with 1 as FF. The last two
    // arguments stay outside the tag.
    EXPECT_EQ(GameTool::GetColorRichText(eng::Color{0, 1, 0, 1}, "x", "a ", " b"), "a <color=#00FF00FF>x</color> b");
}
