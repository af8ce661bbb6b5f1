#include <gtest/gtest.h>

#include "arena/boss.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/host_protocol.h"
#include "flow/player_data/gift_system.h"
#include "screens/menu/run_screens_support.h"
#include "screens/revive/revive_ui.h"
#include "screens/settlement/settlement_ui.h"

namespace {

class ReviveUITest : public test::RunScreensFixture {
protected:
    void SetUp() override {
        RunScreensFixture::SetUp();
        // The counter is static and outlives the scene, so presses from an earlier test would
        // otherwise shift which one shows the ad.
        ReviveUI::endgameCounter = 0;
        Manager()->OpenUI(UIType::Game);
        Settle();
    }
    ReviveUI* Revive() { return Screen<ReviveUI>(UIType::Revive); }
};

TEST_F(ReviveUITest, EveryFifthGiveUpInARowShowsAnInterstitialFirst) {
    // Two full rounds show that the count wraps: press 5 shows the ad and leaves 0, press 6 shows
    // none and leaves 1, press 10 shows it again.
    for (int press = 1; press <= 10; ++press) {
        Open(UIType::Revive);
        // Calls and phases are cleared on each pass, so the checks below count this press alone.
        host->ClearCalls();
        flow.clear();
        Revive()->OnEndGameButtonClick();
        EXPECT_EQ(HostCalls(HostMethod::ShowIntersAd), press % 5 == 0 ? 1 : 0) << press;
        EXPECT_EQ(ReviveUI::endgameCounter, press % 5) << press;
        EXPECT_EQ(flow, std::vector<std::string>{"Settlement(true)"}) << press;
        // The settlement is merely recorded here, so the loop closes the offer itself before
        // opening it for the next press.
        Manager()->CloseUI(UIType::Revive);
        Settle();
    }
}

TEST_F(ReviveUITest, ARevivePressResetsTheCountOnlyWhenAVideoStarts) {
    // Starts away from zero so that a kept count and a reset one can be told apart.
    ReviveUI::endgameCounter = 3;
    Open(UIType::Revive);
    eng::LogCapture log;
    Revive()->OnReviveButtonClick(); // nothing cached: the tip, the offer stays
    EXPECT_EQ(ReviveUI::endgameCounter, 3);
    EXPECT_EQ(Revive()->State(), UIState::Opened);
    EXPECT_EQ(HostCalls(HostMethod::ShowRewardAd), 0);

    VideoCached();
    Revive()->OnReviveButtonClick();
    EXPECT_EQ(ReviveUI::endgameCounter, 0);
    EXPECT_EQ(HostCalls(HostMethod::ShowRewardAd), 1);
    Settle();
    EXPECT_TRUE(flow.empty()); // nothing until the video has been watched
    EXPECT_EQ(Revive()->State(), UIState::Opened);
}

TEST_F(ReviveUITest, AWatchedVideoClosesTheOfferThenRevives) {
    Open(UIType::Revive);
    VideoCached();
    Revive()->OnReviveButtonClick();
    VideoCompleted();
    // One frame after the reward the offer is still closing and nothing is recorded. The revive
    // may only follow once the offer is Closed, with the HUD open beneath it throughout.
    Step();
    EXPECT_EQ(Revive()->State(), UIState::Closing);
    EXPECT_TRUE(flow.empty());
    Settle();
    EXPECT_EQ(Revive()->State(), UIState::Closed);
    EXPECT_EQ(flow, std::vector<std::string>{"Revive"});
    EXPECT_EQ(hud->State(), UIState::Opened);
}

TEST_F(ReviveUITest, AVideoThatEndsAfterTheGiveUpRevivesNothing) {
    Open(UIType::Revive);
    VideoCached();
    Revive()->OnReviveButtonClick();
    ASSERT_EQ(HostCalls(HostMethod::ShowRewardAd), 1);
    // The player gives up while the video is out; the run settles as the flow does it.
    Revive()->OnEndGameButtonClick();
    // The press above only recorded the settlement, so the real step is made here; it also closes
    // the offer while the video is still out.
    SettlementUI::OpenForRun(true);
    Settle();
    ASSERT_EQ(Revive()->State(), UIState::Closed);
    // Drops the entry left by the give-up, so anything found in flow afterwards was caused by the
    // late video.
    flow.clear();
    eng::LogCapture log;
    VideoCompleted();
    Settle();
    EXPECT_TRUE(flow.empty()) << "a settled run came back: " << flow.front();
    EXPECT_EQ(Revive()->State(), UIState::Closed);
    // The late reward must be turned down explicitly, and just once, rather than vanish silently.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "nothing granted"), 1);
}

TEST_F(ReviveUITest, APressBegunAsTheOfferCameInDoesNotGiveTheRunUp) {
    eng::SceneObject* noThanks = Revive()->_endGameButton->sceneObject();
    // Recomputed for every event, since the control may move while the screen comes in. Corners 0
    // and 2 are opposite, so their average is the middle: (100, 200) and (300, 260) give (200,
    // 230).
    auto centre = [&] {
        eng::Vec3 c[4];
        static_cast<eng::RectTransform*>(noThanks->transform())->GetWorldCorners(c);
        return eng::View::Main().WorldToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    };
    // The thumb is coming down where the control is about to be, and lifts once it is in.
    Manager()->OpenUI(UIType::Revive);
    // Queued right after OpenUI, without settling, so the press lands while the offer is still
    // coming in. The 1.5 seconds then let it open fully before the finger lifts.
    engine->QueuePointer({eng::PointerEvent::Type::Down, centre()});
    StepSeconds(1.5);
    ASSERT_EQ(Revive()->State(), UIState::Opened);
    engine->QueuePointer({eng::PointerEvent::Type::Up, centre()});
    Step();
    EXPECT_TRUE(flow.empty()) << "a press the player began before seeing the offer gave it up";
    // A press begun on the shown offer is the player's choice.
    engine->QueuePointer({eng::PointerEvent::Type::Down, centre()});
    engine->QueuePointer({eng::PointerEvent::Type::Up, centre()});
    // Press and lift are both taken in this single frame, and that must still count as a click.
    Step();
    EXPECT_EQ(flow, std::vector<std::string>{"Settlement(true)"});
}

TEST_F(ReviveUITest, TheEndGameControlIsWiredByTheScreen) {
    Open(UIType::Revive);
    ASSERT_NE(Revive()->_endGameButton.get(), nullptr);
    // Clicks the button component rather than calling the screen's handler, so this fails if the
    // two are not connected.
    Revive()->_endGameButton->OnPointerClick({});
    EXPECT_EQ(flow, std::vector<std::string>{"Settlement(true)"});
}

class SettlementUITest : public test::RunScreensFixture {
protected:
    void SetUp() override {
        RunScreensFixture::SetUp();
        Manager()->OpenUI(UIType::Game);
        Settle();
    }
    SettlementUI* Settlement() { return Screen<SettlementUI>(UIType::Settlement); }
    static std::string Shown(const eng::Handle<eng::Text>& t) { return t.get() ? t->text() : "<none>"; }
};

TEST_F(SettlementUITest, FiguresOfTheRunAndTheNewBestBadge) {
    struct Case {
        bool isBest;
    };
    // The best run comes first, so the second pass also shows that the badge is hidden again when
    // the same screen is reopened.
    for (Case c : {Case{true}, Case{false}}) {
        DataSystem::SetStage(7);
        DataSystem::SetBest(4200);
        GameSystem::SetScore(c.isBest ? 4200 : 900);
        GameSystem::SetCoin(64);
        GameSystem::IsBest = c.isBest;
        Manager()->OpenUI(UIType::Settlement);
        // A single frame shows the coin label at its starting 0, while the other figures must
        // already be final.
        Step();
        SettlementUI* s = Settlement();
        EXPECT_EQ(Shown(s->_coinText), "0");
        EXPECT_EQ(Shown(s->_levelText), "Stage 7");
        EXPECT_EQ(Shown(s->_scoreText), c.isBest ? "4200" : "900");
        EXPECT_EQ(Shown(s->_bestText), "Best 4200");
        EXPECT_EQ(Shown(s->_adGetCoinText), std::to_string(s->Reward()));
        EXPECT_EQ(s->_newAnim->sceneObject()->activeSelf(), c.isBest);
        StepSeconds(1.2); // comes in, then the coins count up
        EXPECT_EQ(Shown(s->_coinText), "64");
        Manager()->CloseUI(UIType::Settlement);
        Settle();
    }
}

TEST_F(SettlementUITest, TheVideoBonusIsGrantedOnce) {
    DataSystem::SetCoin(500);
    GameSystem::SetCoin(40);
    Open(UIType::Settlement);
    StepSeconds(1);
    SettlementUI* s = Settlement();
    const int reward = s->Reward();
    // With a reward of zero the sums below would hold even if nothing were granted.
    ASSERT_GT(reward, 0);
    VideoCached();
    s->OnAdButtonClick();
    VideoCompleted();
    // The bank grows within the callback, with no frame in between, while the label counts up
    // afterwards from the run's own coins. With a reward of 120, the bank would read 620 and the
    // label 160.
    EXPECT_EQ(DataSystem::Coin(), 500 + reward);
    EXPECT_FALSE(s->_adButton->enabled());
    EXPECT_TRUE(s->_adGotObjects[0]->activeSelf());
    EXPECT_FALSE(s->_adGetObjects[0]->activeSelf());
    StepSeconds(1);
    EXPECT_EQ(Shown(s->_coinText), std::to_string(40 + reward));

    // Another completed video, or the callback again, adds nothing.
    VideoCached();
    s->OnAdButtonClick();
    VideoCompleted();
    // Calling the callback directly skips the ad side, so the screen itself has to refuse a second
    // grant.
    s->OnAdFinished();
    EXPECT_EQ(DataSystem::Coin(), 500 + reward);
}

TEST_F(SettlementUITest, ABonusVideoThatEndsAfterHomePaysNothing) {
    DataSystem::SetCoin(500);
    Open(UIType::Settlement);
    StepSeconds(1);
    VideoCached();
    Settlement()->OnAdButtonClick();
    // Leaves for home while the video is still out, so its completion reaches a screen that has
    // already closed.
    Settlement()->OnBackHomeClick();
    Settle();
    ASSERT_EQ(Settlement()->State(), UIState::Closed);
    VideoCompleted();
    Settle();
    EXPECT_EQ(DataSystem::Coin(), 500);
    // Shown again for the next run, it offers its bonus afresh.
    Open(UIType::Settlement);
    // The bonus taken or missed belongs to one opening. The earlier late video must not leave the
    // new offer spent, nor add a second reward to this one.
    StepSeconds(1);
    VideoCached();
    Settlement()->OnAdButtonClick();
    VideoCompleted();
    EXPECT_EQ(DataSystem::Coin(), 500 + Settlement()->Reward());
}

TEST_F(SettlementUITest, HomeReachesTheMenuOnlyAfterBothScreensHaveClosed) {
    Open(UIType::Settlement);
    BaseUI* menu = Manager()->GetUI(UIType::Menu);
    // Both values are taken before the press, as the loop compares every frame against them.
    const UIState menuBefore = menu->State();
    const int body = Boss::Instance()->Index();
    Settlement()->OnBackHomeClick();
    Step();
    EXPECT_EQ(Settlement()->State(), UIState::Closing);
    EXPECT_TRUE(flow.empty());
    // While either screen is still on its way out, the menu is not asked for and the boss
    // keeps its look.
    int frames = 0;
    // The limit of 600 frames keeps a HUD that never closes from hanging the test; the state
    // checks after the loop then fail instead.
    for (; frames < 600 && hud->State() != UIState::Closed; ++frames) {
        EXPECT_EQ(menu->State(), menuBefore) << "frame " << frames;
        EXPECT_EQ(Boss::Instance()->Index(), body) << "frame " << frames;
        Step();
    }
    EXPECT_EQ(Settlement()->State(), UIState::Closed);
    EXPECT_EQ(hud->State(), UIState::Closed);
    EXPECT_GT(frames, 1) << "the closing clips took their time";
    Settle();
    EXPECT_EQ(flow, std::vector<std::string>{"Close"});
    // Either state will do: what matters is that the menu has been asked for, not how far its
    // opening has come.
    EXPECT_TRUE(menu->State() == UIState::Opening || menu->State() == UIState::Opened) << eng::EnumName(menu->State());
    // The next run meets a new boss: ChangeBody never repeats the index it leaves.
    EXPECT_NE(Boss::Instance()->Index(), body);
}

TEST_F(SettlementUITest, AGiveUpOverTheOfferWaitsForItToClose) {
    Open(UIType::Revive);
    SettlementUI::OpenForRun(true);
    // After one frame the offer is on its way out and the settlement is still in Ready, so the two
    // screens are not shown over each other.
    Step();
    EXPECT_EQ(Manager()->GetUI(UIType::Revive)->State(), UIState::Closing);
    EXPECT_EQ(Settlement()->State(), UIState::Ready);
    Settle();
    EXPECT_EQ(Manager()->GetUI(UIType::Revive)->State(), UIState::Closed);
    EXPECT_NE(Settlement()->State(), UIState::Ready);
}

} // namespace
