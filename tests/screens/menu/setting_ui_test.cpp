/*
 * Exercises the settings screen: its two panels, the stored switches, the ways out of a paused
 * run, the outside addresses and the tall layout. Handlers are called directly, and results are
 * read from DataSystem, the audio and haptic side, the host's recorded calls and the phases in
 * flow. Leaving a paused run goes through closing clips, so those tests look once after a single
 * Step and again after Settle.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/rect_transform.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/platform_bridge/host_protocol.h"
#include "flow/player_data/value_define.h"
#include "framework/audio/audio_manager.h"
#include "screens/menu/run_screens_support.h"
#include "screens/setting/setting_ui.h"

namespace {

class SettingUITest : public test::RunScreensFixture {
protected:
    SettingUI* Setting() { return Screen<SettingUI>(UIType::Setting); }
    // True only if every button in the list shows its off mark, so false means that at least one
    // does not. An empty list would come out as true, hence the expectation ahead of the loop.
    static bool OffShown(const std::vector<eng::Handle<eng::Transform>>& buttons) {
        EXPECT_FALSE(buttons.empty());
        bool off = true;
        for (auto& b : buttons) off = off && b->sceneObject()->Find("off")->activeSelf();
        return off;
    }
    // A paused run: the HUD open under the in-game panel.
    void PausedRun() {
        // The HUD has to be open before the panel, because both ways out act on the run beneath
        // it.
        Manager()->OpenUI(UIType::Game);
        Settle();
        Open(UIType::Setting, {eng::MethodArg::String("Game")});
    }
};

TEST_F(SettingUITest, TheArgumentPicksThePanel) {
    struct Case {
        const char* arg;
        bool normal, game;
    };
    // An unknown argument keeps what the last opening showed.
    for (Case c : {Case{"Game", false, true}, Case{"Normal", true, false}, Case{"Other", true, false}}) {
        Open(UIType::Setting, {eng::MethodArg::String(c.arg)});
        EXPECT_EQ(Setting()->_normal->activeSelf(), c.normal) << c.arg;
        EXPECT_EQ(Setting()->_game->activeSelf(), c.game) << c.arg;
        Setting()->OnCloseButtonClick();
        Settle();
        EXPECT_EQ(Setting()->State(), UIState::Closed) << c.arg;
    }
}

TEST_F(SettingUITest, EachSwitchIsStoredAppliedAndShownAlikeAfterARestart) {
    Open(UIType::Setting, {eng::MethodArg::String("Normal")});
    SettingUI* s = Setting();
    auto* audio = Zeph::AudioManager::Instance();
    // The starting values are read, not assumed, and everything below is relative to them. The off
    // mark is the inverse of its switch: if music starts on, one press stores false and shows the
    // mark, so OffShown then equals the old value.
    const bool bgm = DataSystem::BGMSwitch(), sfx = DataSystem::SFXSwitch(), haptic = DataSystem::HapticSwitch();
    EXPECT_EQ(OffShown(s->_bgmButtons), !bgm);

    s->OnBGMButtonClick();
    s->OnSFXButtonClick();
    s->OnHapticButtonClick();
    EXPECT_EQ(DataSystem::BGMSwitch(), !bgm);
    EXPECT_EQ(DataSystem::SFXSwitch(), !sfx);
    EXPECT_EQ(DataSystem::HapticSwitch(), !haptic);
    // Storing a switch is not enough; the audio manager and the haptic side must carry the new
    // value at once.
    EXPECT_EQ(audio->BGMSwitch, !bgm);
    EXPECT_EQ(audio->SFXSwitch, !sfx);
    EXPECT_EQ(ExternalManager::HapticSwitch(), !haptic);
    EXPECT_EQ(OffShown(s->_bgmButtons), bgm);
    EXPECT_EQ(OffShown(s->_sfxButtons), sfx);
    EXPECT_EQ(OffShown(s->_hapticButtons), haptic);

    // The stored values come back with the next start and the marks follow them.
    test::ResetSceneSingletons();
    ASSERT_TRUE(world().LoadSceneNow("Main"));
    test::ResetSceneSingletons(); // the old scene's instances went with it
    // The data is loaded before the new scene's first frames, and SetUI is not called by hand as
    // in the fixture's SetUp. The marks must therefore come from the screen itself.
    DataSystem::Load();
    Step(2);
    // The earlier pointers belong to the scene that was replaced, so the screen and the audio
    // manager are fetched afresh from here on.
    SettingUI* again = Setting();
    EXPECT_EQ(DataSystem::BGMSwitch(), !bgm);
    EXPECT_EQ(OffShown(again->_bgmButtons), bgm);
    EXPECT_EQ(OffShown(again->_sfxButtons), sfx);
    EXPECT_EQ(OffShown(again->_hapticButtons), haptic);

    // Twice restores everything, the player's music included.
    again->OnBGMButtonClick();
    EXPECT_EQ(DataSystem::BGMSwitch(), bgm);
    EXPECT_EQ(Zeph::AudioManager::Instance()->BGMSwitch, bgm);
    EXPECT_EQ(OffShown(again->_bgmButtons), !bgm);
}

TEST_F(SettingUITest, HapticsOffGivesNoPulseAndOnGivesOne) {
    Open(UIType::Setting, {eng::MethodArg::String("Normal")});
    // Brings the switch to on whatever was stored, so the next two presses are known to be off,
    // then on. The host's calls are cleared afterwards, as this press may itself have given a
    // pulse.
    if (!DataSystem::HapticSwitch()) Setting()->OnHapticButtonClick();
    host->ClearCalls();
    Setting()->OnHapticButtonClick(); // off
    EXPECT_EQ(HostCalls(HostMethod::hapticFeedback), 0);
    Setting()->OnHapticButtonClick(); // on
    // Calls are not cleared between the two presses, so a total of one means the pulse came from
    // switching on.
    EXPECT_EQ(HostCalls(HostMethod::hapticFeedback), 1);
}

TEST_F(SettingUITest, HomeFromAPausedRunReachesTheMenuAfterBothClosingClips) {
    DataSystem::SetCoin(75);
    PausedRun();
    Setting()->OnHomeButtonClick();
    // The panel closes first: after one frame the HUD is still Opened and no phase has been
    // recorded.
    Step();
    EXPECT_EQ(Setting()->State(), UIState::Closing);
    EXPECT_EQ(hud->State(), UIState::Opened);
    EXPECT_TRUE(flow.empty());
    Settle();
    EXPECT_EQ(Setting()->State(), UIState::Closed);
    EXPECT_EQ(flow, std::vector<std::string>{"Close"}); // no settlement
    EXPECT_EQ(hud->State(), UIState::Closed);
    BaseUI* menu = Manager()->GetUI(UIType::Menu);
    // The menu may be opening or already open by now, so only the states before and after its
    // showing are ruled out.
    EXPECT_NE(menu->State(), UIState::Ready);
    EXPECT_NE(menu->State(), UIState::Closed);
    // The menu was asked for only once the HUD had gone.
    EXPECT_EQ(events.back(), "Game.OnClosed");
    // Going home from a pause skips the settlement, so the bank must stay as it was.
    EXPECT_EQ(DataSystem::Coin(), 75);
}

TEST_F(SettingUITest, BackResumesTheRunOnceClosed) {
    PausedRun();
    Setting()->OnBackButtonClick();
    Step();
    // The run must stay paused while the panel is still closing, and Continue is recorded only
    // after that.
    EXPECT_TRUE(flow.empty());
    Settle();
    EXPECT_EQ(flow, std::vector<std::string>{"Continue"});
    EXPECT_EQ(hud->State(), UIState::Opened);
}

TEST_F(SettingUITest, RateAndSocialButtonsOpenOnlyTheDeploymentsAddresses) {
    eng::DeployConfig deploy;
    deploy.addresses = {{"rate", "https://example.org/rate"}, {"facebook", "https://example.org/fb"},
                        {"twitter", "http://example.org/tw"}};
    eng::SetDeploy(deploy);
    // The plain http address is on this list too, so its refusal comes from the scheme and not
    // from being unlisted.
    eng::Platform::SetOpenUrl(std::make_unique<eng::UrlOpener>(
        std::vector<std::string>{"https://example.org/rate", "https://example.org/fb", "http://example.org/tw"}, false));
    eng::LogCapture log;
    Setting()->OnEvaluateButtonClick();
    Setting()->OnFacebookButtonClick();
    Setting()->OnTwitterButtonClick(); // not https: refused
    Setting()->OnWeiboButtonClick();   // none configured
    // Compares the whole list in order, so an extra address fails the test just as a missing one
    // does.
    EXPECT_EQ(eng::Platform::OpenUrl().accepted(),
              (std::vector<std::string>{"https://example.org/rate", "https://example.org/fb"}));
    EXPECT_TRUE(log.Contains("weibo"));
    // The deployment set above outlasts this test's locals, so an empty one is put back for later
    // tests.
    eng::SetDeploy(eng::DeployConfig{});
}

TEST_F(SettingUITest, TheSocialRowKeepsOneCentredButton) {
    eng::SceneObject* row = Setting()->sceneObject()->Find(SettingUI::kSocialRowPath);
    ASSERT_NE(row, nullptr);
    const auto& kids = row->children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_FALSE(kids[0]->activeSelf());
    EXPECT_FALSE(kids[1]->activeSelf());
    EXPECT_TRUE(kids[2]->activeSelf());
    // With the first two buttons hidden, the one left is expected at the row's own x, not at its
    // slot among three.
    EXPECT_FLOAT_EQ(kids[2]->transform()->localPosition().x, row->transform()->localPosition().x);
}

class SettingUITallTest : public SettingUITest {
protected:
    void SetUp() override {
        // Set before the base SetUp so the screen is laid out for the tall size; TearDown puts the
        // usual size back only after the scene is done.
        eng::Screen::SetSize(1080, 2340);
        SettingUITest::SetUp();
    }
    void TearDown() override {
        SettingUITest::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
};

// The corner buttons of both panels (close on the menu's, back on the paused run's) move
// below the notch; the card's own buttons stay, far from it.
TEST_F(SettingUITallTest, TheCornerButtonsMoveBelowTheNotch) {
    // Reads the anchored height of a widget by path. Moving below the notch makes it more
    // negative: with an offset of 100, the close buttons would go from -108 to -208, while -320
    // and -170 stay as they are.
    auto y = [&](const char* path) {
        return static_cast<eng::RectTransform*>(Setting()->sceneObject()->Find(path)->transform())->anchoredPosition().y;
    };
    EXPECT_FLOAT_EQ(y("Container/Normal/Close"), -108 - ValueDefine::iPhoneXOffsetTop);
    EXPECT_FLOAT_EQ(y("Container/Game/Close"), -108 - ValueDefine::iPhoneXOffsetTop);
    EXPECT_FLOAT_EQ(y("Container/Game/Back"), -320);
    EXPECT_FLOAT_EQ(y("Container/Game/Home"), -170);
}

} // namespace
