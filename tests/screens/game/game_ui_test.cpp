/*
 * Drives the HUD in the real scene and checks what a player would notice: label text, active
 * objects, which object a press reaches, and when each continuation runs. The tests of the first
 * fixture open the HUD, change the run or bank state through GameSystem and DataSystem, step the
 * engine and read the result back. The shared `flow` list keeps the order of events: the base
 * fixture's hooks add GameStart and GamePause, and ClearStage adds ShowFinished and HideMidWay.
 * The second fixture sets a taller screen before the scene loads and checks how far the top
 * widgets move down.
 */
#include <gtest/gtest.h>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/shell_manager.h"
#include "engine/anim/animation_player.h"
#include "engine/core/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_hooks.h"
#include "flow/player_data/config.h"
#include "flow/player_data/value_define.h"
#include "hud_fixture.h"
#include "monetisation/ads_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "framework/audio/audio_manager.h"
#include "screens/manager/popup_manager.h"
#include "screens/setting/setting_ui.h"

namespace {

class GameUITest : public test::HudFixture {
protected:
    eng::SceneObject* FireArea() { return hud->FireArea(); }
    eng::PointerHooks* Pause() { return Find("Content/TopBar/Pause")->GetComponent<eng::PointerHooks>(); }
    eng::SceneObject* Panel() { return Find("Content/Complete"); }
    bool Playing(const char* clip) { return hud->AnimComp()->IsPlaying(clip); }

    // The boss just died on the stage before `level`; the flow's continuation is recorded.
    void ClearStage(int32_t level, int32_t bodyIndex = 0) {
        // The level is set before the panel is shown because the panel names the stage before it:
        // level 8 gives "Stage 7".
        GameSystem::SetLevel(level);
        // Both continuations are queued before ShowComplete, so they are in place when the panel's
        // entrance and exit reach them. The panel empties the lists as it goes, so each call of
        // ClearStage queues a fresh pair.
        hud->completeAnimShowFinished.push_back([this] { flow.push_back("ShowFinished"); });
        hud->completeAnimHideMidWay.push_back([this] { flow.push_back("HideMidWay"); });
        hud->GameEnd();
        hud->ShowComplete(bodyIndex);
    }
};

TEST_F(GameUITest, OpeningShowsTheTipWhichTakesTheFirstTapAndStartsTheRun) {
    // Coin and level are set before the HUD opens, so the labels below show that opening reads the
    // current state and doesn't rely on later change messages.
    DataSystem::SetCoin(345);
    GameSystem::SetLevel(3);
    OpenHud();
    EXPECT_EQ(TextOf("Content/TopBar/TotalCoin/Text"), "345");
    EXPECT_EQ(TextOf("Content/TopBar/Level/Roll/Current"), "3");
    EXPECT_EQ(TextOf("Content/TopBar/Score/Text"), "0");
    EXPECT_TRUE(FireArea()->activeSelf());
    eng::CanvasGroup* tip = Find("Content/Tip")->GetComponent<eng::CanvasGroup>();
    EXPECT_FLOAT_EQ(tip->alpha, 1) << "show_tip has played";
    EXPECT_TRUE(tip->interactable);
    EXPECT_TRUE(Reaches(Find("Content/Tip"))) << "the tip, not the fire area, takes the first tap";

    Tap(Find("Content/Tip"));
    EXPECT_EQ(flow, std::vector<std::string>{"GameStart"});
    EXPECT_FLOAT_EQ(tip->alpha, 0);
    // Checked apart from the alpha: a tip that is invisible but still blocks raycasts would
    // swallow the presses meant for the fire area.
    EXPECT_FALSE(tip->blocksRaycasts);
    EXPECT_TRUE(Reaches(FireArea())) << "later presses fire";

    // After a revive the tip must catch a tap again.
    hud->ShowTip();
    Settle();
    EXPECT_TRUE(Reaches(Find("Content/Tip")));
    Tap(Find("Content/Tip"));
    EXPECT_EQ(flow.size(), 2u);
}

TEST_F(GameUITest, StateMessagesSwitchTheFireAreaAndPauseOnlyOnStartAndClose) {
    OpenHud();
    // GameEnd switches both off first, so a state in the loop that wrongly switched either on
    // would show up. The second loop does the reverse, starting from both on.
    hud->GameEnd();
    ASSERT_FALSE(FireArea()->activeSelf());
    ASSERT_FALSE(Pause()->enabled());
    for (GameState s : {GameState::Setup, GameState::Playing, GameState::Pause, GameState::Continue, GameState::Revive,
                        GameState::End, GameState::Settlement, GameState::Next}) {
        GameSystem::SetState(s);
        EXPECT_FALSE(FireArea()->activeSelf()) << eng::EnumName(s);
        EXPECT_FALSE(Pause()->enabled()) << eng::EnumName(s);
    }
    GameSystem::SetState(GameState::Start);
    EXPECT_TRUE(FireArea()->activeSelf());
    EXPECT_TRUE(Pause()->enabled());
    for (GameState s : {GameState::Playing, GameState::Pause, GameState::End, GameState::Next}) {
        GameSystem::SetState(s);
        EXPECT_TRUE(FireArea()->activeSelf()) << eng::EnumName(s);
        EXPECT_TRUE(Pause()->enabled()) << eng::EnumName(s);
    }
    GameSystem::SetState(GameState::Close);
    EXPECT_FALSE(FireArea()->activeSelf());
    EXPECT_FALSE(Pause()->enabled());
}

TEST_F(GameUITest, ScoreAndRunCoinsShowAtOnceWithAPulse) {
    OpenHud();
    // The run's coins (GameSystem) and the banked coins (DataSystem) have separate labels. No
    // frame is stepped before the reads, so the text must change within the setter call itself.
    GameSystem::SetScore(42);
    GameSystem::SetCoin(7);
    EXPECT_EQ(TextOf("Content/TopBar/Score/Text"), "42");
    EXPECT_EQ(TextOf("Content/TopBar/Coin/Text"), "7");
    EXPECT_TRUE(Find("Content/TopBar/Score")->GetComponent<eng::AnimationPlayer>()->IsPlaying());
    EXPECT_TRUE(Find("Content/TopBar/Coin")->GetComponent<eng::AnimationPlayer>()->IsPlaying());
}

TEST_F(GameUITest, BankedCoinsCountUpOnlyWhileThePanelIsFullyShown) {
    OpenHud();
    DataSystem::SetCoin(100);
    EXPECT_EQ(TextOf("Content/TopBar/TotalCoin/Text"), "100") << "set at once outside the panel";

    ClearStage(2);
    // Stage 2 brings no gold rush, so one second is enough for the panel to be fully in, the
    // condition for counting.
    StepSeconds(1);
    ASSERT_TRUE(hud->InComplete());
    DataSystem::SetCoin(150);
    // A few frames catch the count between 100 and 150; the 0.6 s further on lets it reach its
    // end.
    Step(3);
    int shown = std::stoi(TextOf("Content/TopBar/TotalCoin/Text"));
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 150) << "counting, not jumping";
    StepSeconds(0.6);
    EXPECT_EQ(TextOf("Content/TopBar/TotalCoin/Text"), "150");
}

TEST_F(GameUITest, FireAreaPressFiresTheCannonOncePerPress) {
    OpenHud();
    // The tip has to go first, since it lies over the fire area and would take the press.
    Tap(Find("Content/Tip"));
    CannonManager::Instance()->Init();
    CannonManager::Instance()->LoadCannon(false);
    CannonManager::Instance()->ShowCannon();
    StepSeconds(0.5);
    // Without a cannon ready to fire, a count of zero shells would say nothing about the press, so
    // the test stops here.
    ASSERT_TRUE(CannonManager::Instance()->CurCannon()->FireState());
    // Down and Up are queued apart, unlike in Tap, so the shells can be counted while the press is
    // still held.
    engine->QueuePointer({eng::PointerEvent::Type::Down, CentreOf(FireArea())});
    Step(2);
    EXPECT_EQ(ShellManager::Instance()->Count(), 1);
    engine->QueuePointer({eng::PointerEvent::Type::Up, CentreOf(FireArea())});
    Step();
    EXPECT_EQ(ShellManager::Instance()->Count(), 1) << "holding or releasing fires nothing more";
}

TEST_F(GameUITest, PauseAsksTheFlowAndTheSettingsScreenLogsWhenMissing) {
    OpenHud();
    Tap(Find("Content/Tip"));
    // The fixture's hook only records GameStart, so the test moves the state to Start itself.
    GameSystem::SetState(GameState::Start);
    Tap(Find("Content/TopBar/Pause"));
    EXPECT_EQ(flow, (std::vector<std::string>{"GameStart", "GamePause"}));
    // The settings screen comes up with the paused run's panel.
    SettingUI* setting = Manager()->GetUI<SettingUI>(UIType::Setting);
    ASSERT_NE(setting, nullptr);
    // Tap steps a single frame, so the screen may still be on its way in; either state shows that
    // it was asked to open.
    EXPECT_TRUE(setting->State() == UIState::Opening || setting->State() == UIState::Opened)
        << eng::EnumName(setting->State());
    EXPECT_TRUE(setting->sceneObject()->Find("Container/Game")->activeSelf());
    EXPECT_FALSE(setting->sceneObject()->Find("Container/Normal")->activeSelf());

    // A scene without the settings screen still pauses, and says what it lacks.
    world().Destroy(setting->sceneObject());
    Step();
    // The capture begins just before the click, so the one error counted comes from this call.
    eng::LogCapture log;
    hud->OnPauseButtonClick();
    EXPECT_EQ(flow, (std::vector<std::string>{"GameStart", "GamePause", "GamePause"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't get Setting ui"), 1);
}

TEST_F(GameUITest, StagePanelShowsTheClearedStagePaddedAndInTheBossColour) {
    OpenHud();
    GameSystem::SetScore(1234);
    ClearStage(8, 2);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(FireArea()->activeSelf());
    EXPECT_FALSE(Pause()->enabled());
    EXPECT_EQ(TextOf("Content/Complete/Panel/Number"), "007");
    EXPECT_EQ(TextOf("Content/Complete/Panel/Stage"), "Stage 7");
    EXPECT_EQ(TextOf("Content/Complete/Panel/Figures/ScoreBox/Value"), "1234");
    EXPECT_EQ(TextOf("Content/Complete/Panel/Buttons/Watch/Reward"), std::to_string(hud->Reward()));
    eng::Color c = Find("Content/Complete/Panel")->GetComponent<eng::Image>()->color();
    // Body index 2 tints the panel: red 0xB3 / 255 is about 0.702 and green 0x56 / 255 about
    // 0.337.
    EXPECT_NEAR(c.r, 0xB3 / 255.0f, 1e-3);
    EXPECT_NEAR(c.g, 0x56 / 255.0f, 1e-3);

    // Level 124 clears stage 123, which already fills the three digits, where 7 was padded to
    // "007".
    GameSystem::SetLevel(124);
    hud->ShowComplete(0);
    EXPECT_EQ(TextOf("Content/Complete/Panel/Number"), "123") << "three digits stay";
}

TEST_F(GameUITest, PanelChainRunsEachContinuationOnceAtItsEvent) {
    OpenHud();
    GameSystem::SetCoin(40);
    ClearStage(2);
    // Showing the panel must not run the continuation at once; it waits for the entrance to
    // finish.
    EXPECT_TRUE(flow.empty());
    StepSeconds(1 + BaseUI::kPressGuard); // in, and taking presses
    EXPECT_EQ(flow, std::vector<std::string>{"ShowFinished"});
    EXPECT_TRUE(hud->InComplete());
    EXPECT_EQ(TextOf("Content/Complete/Panel/Figures/CoinBox/Value"), "40") << "the run coins counted up";
    EXPECT_EQ(TextOf("Content/TopBar/Coin/Text"), "0");

    Tap(Find("Content/Complete/Panel/Buttons/Next"));
    // A quarter second lands inside the exit: the midway continuation has run and InComplete is
    // already false, while the panel is only expected to be inactive after Settle.
    StepSeconds(0.25);
    EXPECT_EQ(flow, (std::vector<std::string>{"ShowFinished", "HideMidWay"}));
    EXPECT_FALSE(hud->InComplete());
    Settle();
    EXPECT_FALSE(Panel()->activeSelf());
    // Emptied lists keep this stage's continuations from running again at the next panel.
    EXPECT_TRUE(hud->completeAnimShowFinished.empty());
    EXPECT_TRUE(hud->completeAnimHideMidWay.empty());
}

TEST_F(GameUITest, GoldRushPlaysWhenTheNextStageIsAMultipleOfFiveAndLeadsBackToThePanel) {
    struct Case {
        int32_t level;
        bool rush;
    };
    // The level is the stage about to start, so 5 and 10 bring the rush and 6 goes straight to the
    // panel.
    for (Case c : {Case{5, true}, Case{6, false}, Case{10, true}}) {
        SCOPED_TRACE(c.level);
        flow.clear();
        OpenHud();
        ClearStage(c.level);
        // Half a second in, the two paths differ: either the rush plays with the panel inactive,
        // or the panel is already up. By three seconds both have reached the same state.
        StepSeconds(0.5);
        EXPECT_EQ(Playing("golden_rush"), c.rush);
        EXPECT_EQ(Panel()->activeSelf(), !c.rush);
        StepSeconds(2.5);
        EXPECT_EQ(flow, std::vector<std::string>{"ShowFinished"}) << "the continuation runs once either way";
        EXPECT_TRUE(Panel()->activeSelf());
        EXPECT_FALSE(Find("Content/GoldenRush")->activeSelf());
        // Leaving through Next uses up the HideMidWay continuation, so the following case starts
        // with nothing queued.
        hud->OnNextLevelButtonClick();
        Settle();
    }
}

// However the rush's clips are cut short, the banner and its counter end hidden.
TEST_F(GameUITest, TheGoldRushBannerEndsHiddenWhateverInterruptsIt) {
    struct Case {
        const char* name;
        float after;               // seconds into the panel's entrance
        // A plain function pointer, so the lambdas can't capture; the HUD is handed in as an
        // argument.
        void (*interrupt)(GameUI*);
    };
    const Case cases[] = {
        {"Next as the panel comes back", 2.1f, [](GameUI* ui) { ui->OnNextLevelButtonClick(); }},
        {"the gift taken as the panel comes in", 0.2f,
         [](GameUI*) {
             GiftSystem::Instance().SetPlayCount(Config::TakeGiftCount());
             GiftSystem::Instance().Take();
         }},
        {"the screen closed during the rush", 1.0f, [](GameUI*) { UIManager::Instance()->CloseUI(UIType::Game); }},
        {"a new panel over the rush", 1.0f, [](GameUI* ui) { ui->ShowComplete(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenHud();
        // Stage 5 is a multiple of five, so every case starts with a rush to interrupt.
        ClearStage(5);
        StepSeconds(c.after);
        c.interrupt(hud);
        StepSeconds(3);
        eng::SceneObject* rush = Find("Content/GoldenRush");
        // The banner counts as hidden either when it is inactive in the hierarchy or when its
        // effective alpha is zero, since the interruptions may end it in different ways.
        EXPECT_TRUE(!rush->activeInHierarchy() || eng::CanvasGroup::EffectiveAlpha(rush) == 0)
            << "alpha " << eng::CanvasGroup::EffectiveAlpha(rush);
        // An interrupted entrance or exit may leave continuations queued. They are dropped, the
        // coin page is hidden and the HUD is forced closed, so that the next case opens from a
        // clean start.
        hud->completeAnimShowFinished.clear();
        hud->completeAnimHideMidWay.clear();
        if (GetCoinPage* page = GetCoinPage::FindInstance()) page->Hide();
        Manager()->CloseUIForce(UIType::Game, [] {});
        Settle();
    }
}

// A stage won sounds its tune as the panel comes in; a run lost sounds its own.
TEST_F(GameUITest, TheStageClearAndGameOverStingsPlay) {
    // Counts the audio players whose source holds the clip with this path, passing over those with
    // no source or no clip.
    auto playing = [](const std::string& sound) {
        int n = 0;
        for (Zeph::AudioComponent* a : Zeph::AudioManager::Instance()->Players())
            if (eng::AudioSource* src = a->Player(); src && src->clip() && src->clip().path() == sound) ++n;
        return n;
    };
    OpenHud();
    ClearStage(3);
    EXPECT_EQ(playing("sounds/stage_clear"), 1);
    ArenaFlow::GameEnd(GameEndState::Collsiion);
    EXPECT_EQ(playing("sounds/game_over"), 1);
}

TEST_F(GameUITest, RewardVideoWithoutAVideoToastsAndGrantsNothing) {
    OpenHud();
    DataSystem::SetCoin(10);
    ClearStage(3);
    StepSeconds(1 + BaseUI::kPressGuard); // in, and taking presses
    AdsManager::Instance()->isAdCached = false;
    Tap(Find("Content/Complete/Panel/Buttons/Watch"));
    EXPECT_EQ(PopupManager::Instance()->Count(), 1);
    EXPECT_EQ(DataSystem::Coin(), 10);
    // The button stays, so the player can ask again once a video is available.
    EXPECT_TRUE(Find("Content/Complete/Panel/Buttons/Watch")->activeSelf());
    EXPECT_FALSE(GetCoinPage::InShow);
}

TEST_F(GameUITest, WatchedVideoGrantsTheBonusOnceAndSwapsTheButtonLook) {
    OpenHud();
    DataSystem::SetCoin(10);
    GameSystem::SetCoin(20);
    ClearStage(3);
    StepSeconds(1 + BaseUI::kPressGuard); // in, and taking presses
    int32_t reward = hud->Reward();
    // A reward of zero would let the coin checks below pass with nothing granted.
    ASSERT_GT(reward, 0);
    AdsManager::Instance()->isAdCached = true;
    Tap(Find("Content/Complete/Panel/Buttons/Watch"));
    EXPECT_EQ(DataSystem::Coin(), 10) << "nothing before the video ends";

    // The tap only makes the request; this callback stands for the video's end and credits the
    // bank at once, before the coin page is dismissed.
    AdsManager::Instance()->RewardVideoCallback("1");
    EXPECT_EQ(DataSystem::Coin(), 10 + reward);
    EXPECT_TRUE(GetCoinPage::InShow);
    EXPECT_EQ(GetCoinPage::Instance()->Value(), reward);
    EXPECT_FALSE(Find("Content/Complete/Panel/Buttons/Watch")->activeSelf());
    EXPECT_TRUE(Find("Content/Complete/Panel/Buttons/Watched")->activeSelf());
    AdsManager::Instance()->RewardVideoCallback("1");
    EXPECT_EQ(DataSystem::Coin(), 10 + reward) << "a second answer without a request grants nothing";

    StepSeconds(1);
    EXPECT_EQ(TextOf("Content/Complete/Panel/Figures/CoinBox/Value"), "20") << "holds still behind the page";
    GetCoinPage::Instance()->OnTap();
    // Tapping the page away releases the count: the box goes from 20 to 20 + reward. The bank
    // shows 10 + reward, so the run's own 20 coins are not added to it here.
    StepSeconds(1.2);
    EXPECT_FALSE(GetCoinPage::InShow);
    EXPECT_EQ(TextOf("Content/Complete/Panel/Figures/CoinBox/Value"), std::to_string(20 + reward));
    EXPECT_EQ(TextOf("Content/TopBar/TotalCoin/Text"), std::to_string(10 + reward));
}

TEST_F(GameUITest, ABonusVideoThatEndsAfterNextPaysNothing) {
    OpenHud();
    DataSystem::SetCoin(10);
    ClearStage(3);
    StepSeconds(1 + BaseUI::kPressGuard); // in, and taking presses
    AdsManager::Instance()->isAdCached = true;
    Tap(Find("Content/Complete/Panel/Buttons/Watch"));
    // Over the pipe host the video plays elsewhere and the panel stays in reach.
    hud->OnNextLevelButtonClick();
    // The panel has to be on its way out before the answer arrives, which the assertion on
    // HideMidWay confirms. The request made from it must no longer pay.
    StepSeconds(1);
    ASSERT_EQ(flow, (std::vector<std::string>{"ShowFinished", "HideMidWay"}));
    AdsManager::Instance()->RewardVideoCallback("1");
    EXPECT_EQ(DataSystem::Coin(), 10);
    EXPECT_FALSE(GetCoinPage::InShow);
}

TEST_F(GameUITest, FastTapsWhereThePanelComesInPressNothingUntilItHasBeenInAMoment) {
    OpenHud();
    AdsManager::Instance()->isAdCached = true;
    ClearStage(3);
    eng::SceneObject* watch = Find("Content/Complete/Panel/Buttons/Watch");
    // A thumb tapping six times a second where the panel's video button comes in.
    const double frame = 1.0 / 60;
    // A negative time means "not seen yet"; the loop ends at the first accepted press or after 240
    // frames, four seconds.
    double t = 0, shownAt = -1, pressedAt = -1;
    for (int i = 0; i < 240 && pressedAt < 0; ++i) {
        // Down on frames 0, 10, 20 and so on, with Up one frame later: 60 / 10 gives the six taps
        // a second.
        if (i % 10 == 0) engine->QueuePointer({eng::PointerEvent::Type::Down, CentreOf(watch)});
        if (i % 10 == 1) engine->QueuePointer({eng::PointerEvent::Type::Up, CentreOf(watch)});
        Step();
        t += frame;
        // ShowFinished is the only entry that can appear here, so the first one marks the moment
        // the panel is in. A pending reward likewise marks the first press that got through.
        if (shownAt < 0 && !flow.empty()) shownAt = t;
        if (AdsManager::Instance()->PendingReward()) pressedAt = t;
    }
    ASSERT_GT(shownAt, 0) << "the panel never came in";
    ASSERT_GT(pressedAt, 0) << "taps never reached the panel once it was in";
    // Both times are read after a step, so one frame of slack is allowed below the guard.
    EXPECT_GE(pressedAt, shownAt + BaseUI::kPressGuard - frame);
    // Taps come 10 / 60, about 0.167 s, apart, so the first one after the guard lands within 0.2 s
    // even with a frame of rounding.
    EXPECT_LT(pressedAt, shownAt + BaseUI::kPressGuard + 0.2);
}

TEST_F(GameUITest, NextLevelAnimRollsFromTheOldStage) {
    OpenHud();
    // Both numbers are read before any frame passes: the call itself puts 5, one below its
    // argument, in Current and 6 in Next.
    hud->NextLevelAnim(6);
    EXPECT_EQ(TextOf("Content/TopBar/Level/Roll/Current"), "5");
    EXPECT_EQ(TextOf("Content/TopBar/Level/Roll/Next"), "6");
    EXPECT_TRUE(Find("Content/TopBar/Level/Roll")->GetComponent<eng::AnimationPlayer>()->IsPlaying());
}

TEST_F(GameUITest, TheBossDeathHookHidesTheFireArea) {
    OpenHud();
    // Start switches both on, so finding them off afterwards is the work of HudGameEnd.
    GameSystem::SetState(GameState::Start);
    ArenaFlow::HudGameEnd();
    EXPECT_FALSE(FireArea()->activeSelf());
    EXPECT_FALSE(Pause()->enabled());
}

} // namespace

namespace {

class GameUITallTest : public test::HudFixture {
protected:
    void SetUp() override {
        // The size goes in before the base SetUp loads the scene, so the widgets are laid out for
        // the tall screen from the start.
        eng::Screen::SetSize(1080, 2340);
        HudFixture::SetUp();
    }
    void TearDown() override {
        HudFixture::TearDown();
        // Restored once the scene is gone, so that later tests in the same process get the usual
        // 1080 x 1920 shape.
        eng::Screen::SetSize(1080, 1920);
    }
    float Y(const char* path) { return static_cast<eng::RectTransform*>(Find(path)->transform())->anchoredPosition().y; }
};

TEST_F(GameUITallTest, TopEdgeWidgetsMoveBelowTheNotch) {
    struct Case {
        const char* path;
        // The widget's y before the notch offset is taken off.
        float templateY;
    };
    for (Case c : {Case{"Content/TopBar/Pause", -190}, Case{"Content/TopBar/Coin", -140},
                   Case{"Content/TopBar/Level", -178}, Case{"Content/TopBar/Score", -190},
                   Case{"Content/TopBar/TotalCoin", -216}, Case{"Content/TopBar/Gift", -175}})
        EXPECT_FLOAT_EQ(Y(c.path), c.templateY - ValueDefine::iPhoneXOffsetTop) << c.path;
}

} // namespace
