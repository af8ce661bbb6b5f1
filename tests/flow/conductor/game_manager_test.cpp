// The run's phases on the real scene "Main": the boss, cannon, shells and screens as they
// ship, with a recording HUD and stand-in menu, revive and settlement screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/platform/kv_store.h"
#include "flow/conductor/game_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "framework/singleton/routine_host.h"
#include "framework/update/game_time_manager.h"
#include "monetisation/purchase_mgr.h"
#include "screens/game/game_ui.h"
#include "screens/manager/screen_test_support.h"

namespace {

// The HUD's code on a bare layout: a fire area and a tip, no clips (so its panel shows and
// its tip appears at once).
const char* kFlowTestHud = R"({"objects": [
    {"name": "Game", "transform": {"type": "RectTransform"},
     "components": [{"type": "CanvasGroup"},
                    {"type": "AnimationPlayer", "clips": ["clips/screens/fade_open", "clips/screens/fade_close"]},
                    {"type": "GameUI", "_fireArea": "Game/FireArea", "_tip": "Game/Tip"}],
     "children": [{"name": "FireArea", "active": false, "transform": {"type": "RectTransform"}},
                  {"name": "Tip", "transform": {"type": "RectTransform"},
                   "components": [{"type": "CanvasGroup", "alpha": 0}]}]}
]})";

// These singletons are static and outlive a test's world, so SetUp and TearDown both call this.
void ResetFlowSingletons() {
    test::ResetSceneSingletons();
    test::ResetArenaSingletons();
    PurchaseMgr::ResetForTesting();
    Zeph::RoutineHost::ResetForTesting();
}

// Each test begins in state Init with the menu open, stage 1 and 100 banked coins; the sums in the
// tests count on that 100.
class GameFlowTest : public test::EngineFixture {
protected:
    GameFlowTest() { withModules = true; }
    void SetUp() override {
        // Clearing comes before the base SetUp, so the engine and the scene start against fresh
        // singletons.
        ResetFlowSingletons();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        eng::SetStore(nullptr);
        EngineFixture::SetUp();
        DataSystem::Load();
        DataSystem::SetStage(1);
        DataSystem::SetCoin(100);
        GiftSystem::ResetForTesting(); // the counter outlives a test's scene
        // Has to come before AddScreen, which looks up the scene's "UI" object and edits the list
        // held by UIManager.
        ASSERT_TRUE(world().LoadSceneNow("Main"));
        menu = AddScreen<test::RecordingUI>(UIType::Menu);
        revive = AddScreen<test::RecordingUI>(UIType::Revive);
        settlement = AddScreen<test::RecordingUI>(UIType::Settlement);
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), eng::Json::parse(kFlowTestHud), "flow test HUD"));
        hud = GameUI::Instance();
        ASSERT_TRUE(hud);
        // Records state changes in order from here on. The won-stage test compares the list
        // without clearing it first, so it relies on no change being announced between here and
        // its StartRun.
        Zeph::MessageCenter::Instance().AddListener(
            Zeph::MessageName::GameStateChanged,
            Zeph::Common::Message::MessageEventHandler::FromFunction(
                this, [this](Zeph::Message& m) { states.push_back(m.Get<GameState>(Zeph::MessageKey::State, GameState::None)); },
                1));
        ASSERT_TRUE(StepUntil([&] { return Opened(menu); }, 5)) << "the menu never opened";
        gm = GameManager::Instance();
        boss = Boss::Instance();
        ASSERT_TRUE(gm && boss);
    }
    // The world goes first, while the listeners still exist. They capture this fixture, so they
    // must be gone before it is destroyed. The time scale is global and is put back for whichever
    // test runs next.
    void TearDown() override {
        EngineFixture::TearDown();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        ResetFlowSingletons();
        GameTool::SetTimeScale(1);
        eng::SetStore(nullptr);
    }

    // Builds a screen under "UI" with the two fade clips and takes over its type's place in the
    // manager. T must have 'type' and 'events' members, as RecordingUI does. The added screens
    // share one event list.
    template <class T> T* AddScreen(UIType type) {
        auto* o = world().CreateObject(eng::EnumName(type), world().FindObject("UI"), std::make_unique<eng::RectTransform>());
        o->AddComponent<eng::CanvasGroup>();
        auto* anim = o->AddComponent<eng::AnimationPlayer>();
        anim->AddClip(eng::Resources::Load<eng::AnimationClip>("clips/screens/fade_open"));
        anim->AddClip(eng::Resources::Load<eng::AnimationClip>("clips/screens/fade_close"));
        auto* ui = o->AddComponent<T>();
        ui->type = type;
        ui->events = &screenEvents;
        // Stands in for the scene's own screen of that type.
        auto& uis = UIManager::Instance()->_uis;
        // With the old entry left in, a lookup by type could still find the scene's screen. Empty
        // handles are passed over and stay in the list.
        std::erase_if(uis, [type](const eng::Handle<BaseUI>& h) { return h && h->GetUIType() == type; });
        uis.emplace_back(ui);
        return ui;
    }
    // Tests the condition before each step, so one that already holds costs no frame. The limit is
    // in frames at 60 a second: 3 seconds allows 180 steps, and one last check follows the final
    // step.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // From the menu to a live run, as the menu's start button and the HUD's tap do.
    void StartRun() {
        gm->GameSetup();
        StepSeconds(0.6);
        gm->GameStart();
        Step();
    }
    // Ends the run through the arena, as a real loss does, then gives the ending a second to play
    // out before anything is checked.
    void Lose(GameEndState how) {
        ArenaFlow::GameEnd(how);
        StepSeconds(1.0);
    }
    bool FireAreaShown() const { return hud->FireArea()->activeSelf(); }
    float TipAlpha() { return world().FindObject("Game/Tip")->GetComponent<eng::CanvasGroup>()->alpha; }
    static bool Opened(const test::RecordingUI* ui) { return ui->State() == UIState::Opened; }

    // Set once in SetUp and owned by the world, so they are good only until TearDown.
    GameManager* gm = nullptr;
    Boss* boss = nullptr;
    test::RecordingUI* menu = nullptr;
    test::RecordingUI* revive = nullptr;
    test::RecordingUI* settlement = nullptr;
    GameUI* hud = nullptr;
    std::vector<std::string> screenEvents;
    std::vector<GameState> states;
};

using S = GameState;

} // namespace

TEST_F(GameFlowTest, StartUpStopsTheClockAndOpensTheMenuOnceTheBossIsShown) {
    EXPECT_EQ(GameSystem::State(), S::Init);
    EXPECT_EQ(GameSystem::Level(), 1);
    // This is the game's own clock, not the engine's: frames go on and the menu could open while
    // it stood at 0.
    EXPECT_EQ(TimeManager::DeltaTimeScale, 0);
    EXPECT_TRUE(boss->bossShow.empty()); // the menu step ran once and left the slot
    EXPECT_NE(hud->State(), UIState::Opened);
}

TEST_F(GameFlowTest, AWonStageBanksTheCoinsAndTheNextStageStartsWithoutATap) {
    eng::LogCapture log;
    StartRun();
    EXPECT_EQ(states, (std::vector<S>{S::Setup, S::Start, S::Playing}));
    EXPECT_EQ(TimeManager::DeltaTimeScale, 1);
    EXPECT_TRUE(boss->Alive());
    // CalcHP counts stages from 0, so level 1 uses CalcHP(0) and level 2, further down, CalcHP(1).
    EXPECT_FLOAT_EQ(boss->CurHp(), float(boss->CalcHP(0)));
    // Coins of this run, apart from the 100 in the bank; winning must bring the bank to 130.
    GameSystem::SetCoin(30);
    states.clear();

    EXPECT_TRUE(FireAreaShown());
    // Far more than the boss has left. The fire area must go within this call, as no Step comes
    // before the check.
    boss->TakeDamage(10000, Zeph::TwoDDirection::Upper);
    EXPECT_FALSE(FireAreaShown());
    ASSERT_TRUE(StepUntil([] { return GameSystem::State() == S::Next; }, 3));
    EXPECT_EQ(GameSystem::Level(), 2);
    EXPECT_EQ(DataSystem::Stage(), 2);
    EXPECT_EQ(DataSystem::Coin(), 130);
    EXPECT_EQ(GameSystem::Coin(), 30); // kept for the display's count-up

    ASSERT_TRUE(StepUntil([&] { return hud->InComplete(); }, 3)) << "no stage-complete display";
    EXPECT_EQ(ShellManager::Instance()->Count(), 0);
    EXPECT_EQ(EnemyManager::Instance()->Count(), 0);
    // Exactly one handler must be waiting, since the test plays the clip's part and calls it by
    // hand.
    ASSERT_EQ(hud->completeAnimHideMidWay.size(), 1u);
    hud->OnCompleteHideMidWayHandler(); // the next-stage button's hide clip, half-way
    EXPECT_EQ(GameSystem::State(), S::Next); // waits for the boss to arrive
    ASSERT_TRUE(StepUntil([] { return GameSystem::State() == S::Playing; }, 3));
    // Start and Playing follow Setup although OnTapToStartClick is never called here.
    EXPECT_EQ(states, (std::vector<S>{S::Next, S::Setup, S::Start, S::Playing}));
    // The run's coins are cleared only now, and the bank still holds 130, so the 30 were banked
    // once.
    EXPECT_EQ(GameSystem::Coin(), 0);
    EXPECT_FLOAT_EQ(boss->CurHp(), float(boss->CalcHP(1)));
    EXPECT_EQ(DataSystem::Coin(), 130);
    EXPECT_TRUE(log.Contains("game state: Next -> Setup"));
}

TEST_F(GameFlowTest, LossesOfferTheReviveScreenUntilTheSixth) {
    // With up to four revives used, a loss offers another. With five used it goes straight to
    // settlement, and Settlement is then announced before End.
    struct Case { int reviveCount; bool offered; std::vector<S> states; };
    const Case cases[] = {
        {0, true, {S::End}}, {1, true, {S::End}}, {4, true, {S::End}}, {5, false, {S::Settlement, S::End}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reviveCount);
        StartRun();
        // Set after StartRun, so that nothing done while starting a run can change it.
        GameSystem::ReviveCount = c.reviveCount;
        states.clear();
        screenEvents.clear();
        Lose(GameEndState::NoBullet);
        StepSeconds(0.5);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(TimeManager::DeltaTimeScale, 0);
        // Only the game's clock stops at a loss; the engine's own scale stays at 1.
        EXPECT_EQ(eng::Time::timeScale(), 1);
        EXPECT_EQ(Opened(revive), c.offered);
        EXPECT_EQ(Opened(settlement), !c.offered);
        // Only one of the two is open, but closing both leaves the same starting point for the
        // next round whichever it was.
        UIManager::Instance()->CloseUIForce(UIType::Revive);
        UIManager::Instance()->CloseUIForce(UIType::Settlement);
        StepSeconds(0.5);
    }
}

TEST_F(GameFlowTest, AReviveKeepsTheBossHealthAndWaitsForTheTap) {
    struct Case { GameEndState how; bool tipAtOnce; };
    // After running out of bullets the tip must show within the GameRevive call; after a collision
    // it may come up to two seconds later.
    for (Case c : {Case{GameEndState::NoBullet, true}, Case{GameEndState::Collsiion, false}}) {
        SCOPED_TRACE(eng::EnumName(c.how));
        StartRun();
        // An odd low value, so that finding 2 again after the revive shows the health was carried
        // over.
        boss->SetCurHp(2);
        GameSystem::SetCoin(25);
        // Read in each round because a revive banks the run's coins: the bank goes from 100 to
        // 125, then to 150.
        int banked = DataSystem::Coin();
        Lose(c.how);
        // Hides a tip that may be left from before, so the readings below can only come from the
        // revive.
        world().FindObject("Game/Tip")->GetComponent<eng::CanvasGroup>()->alpha = 0;
        gm->GameRevive();
        EXPECT_EQ(GameSystem::State(), S::Revive);
        // Holds in both rounds, so the count must start from 0 again with each new run.
        EXPECT_EQ(GameSystem::ReviveCount, 1);
        EXPECT_EQ(DataSystem::Coin(), banked + 25);
        EXPECT_EQ(TipAlpha(), c.tipAtOnce ? 1 : 0);
        ASSERT_TRUE(StepUntil([&] { return TipAlpha() == 1; }, 2)) << "no tip";

        states.clear();
        hud->OnTapToStartClick();
        // No Setup in the list: the tap resumes the run that was lost.
        EXPECT_EQ(states, (std::vector<S>{S::Start, S::Playing}));
        EXPECT_TRUE(FireAreaShown());
        EXPECT_FLOAT_EQ(boss->CurHp(), 2); // resumed, not loaded afresh
        Step();
        EXPECT_GT(EnemyManager::Instance()->Count(), 0);
        // Leaves the run, so the next round's StartRun sets up a new one from Close.
        gm->GameClose();
    }
}

// The run is first paused after Setup but before Start, so continuing must also start it. Paused
// again once it is playing, it goes back to Playing without a second Start.
TEST_F(GameFlowTest, PauseAndContinueStartTheRunWhenItHadNotStarted) {
    gm->GameSetup();
    Step();
    states.clear();
    hud->OnPauseButtonClick();
    gm->GameContinue();
    EXPECT_EQ(states, (std::vector<S>{S::Pause, S::Continue, S::Start, S::Playing}));

    gm->GameStart();
    states.clear();
    gm->GamePause();
    EXPECT_EQ(TimeManager::DeltaTimeScale, 0);
    gm->GameContinue();
    EXPECT_EQ(states, (std::vector<S>{S::Pause, S::Continue, S::Playing}));
    EXPECT_EQ(TimeManager::DeltaTimeScale, 1);
}

TEST_F(GameFlowTest, ClosingFromPauseBanksNothingAndClearsTheArena) {
    StartRun();
    StepSeconds(2); // enemies drift in
    // Banked by mistake, these would show as 140 coins and a best score of 500.
    GameSystem::SetCoin(40);
    GameSystem::SetScore(500);
    gm->GamePause();
    gm->GameClose();
    EXPECT_EQ(GameSystem::State(), S::Close);
    EXPECT_EQ(DataSystem::Coin(), 100);
    EXPECT_EQ(DataSystem::Best(), 0);
    EXPECT_EQ(GameSystem::Level(), DataSystem::Stage());
    // The arena is checked one frame after the close, which leaves time for objects to be removed.
    Step();
    EXPECT_EQ(EnemyManager::Instance()->Count(), 0);
    EXPECT_EQ(ShellManager::Instance()->Count(), 0);

    // The menu's start button sets up a fresh run from Close.
    states.clear();
    gm->GameSetup();
    EXPECT_EQ(states, (std::vector<S>{S::Setup}));
}

TEST_F(GameFlowTest, SettlingFromTheReviveScreenRecordsTheRun) {
    StartRun();
    GameSystem::SetCoin(12);
    GameSystem::SetScore(340);
    Lose(GameEndState::Collsiion);
    ASSERT_TRUE(StepUntil([&] { return Opened(revive); }, 1));
    // Read after the loss, so the one extra play below must be counted by the settlement itself.
    int plays = DataSystem::PlayCount();
    gm->GameSettlement(true);
    EXPECT_EQ(GameSystem::State(), S::Settlement);
    // The 100 in the bank plus the 12 of this run. The score of 340 beats a best of 0, which also
    // sets IsBest.
    EXPECT_EQ(DataSystem::Coin(), 112);
    EXPECT_EQ(DataSystem::Best(), 340);
    EXPECT_TRUE(GameSystem::IsBest);
    EXPECT_EQ(DataSystem::PlayCount(), plays + 1);
    // The revive screen closes first, then the settlement screen opens.
    ASSERT_TRUE(StepUntil([&] { return Opened(settlement); }, 2));
    EXPECT_EQ(revive->State(), UIState::Closed);
}
