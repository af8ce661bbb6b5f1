/*
 * Drives the menu screen in the loaded scene: a test stores figures through DataSystem, opens the
 * screen, then reads its labels, colours and state. Open runs until the screen has settled, while
 * OpenUI followed by Step leaves it partway, which the tests of transitions rely on. The run's
 * phases are replaced by recorders, so starting a run leaves a word in flow and sets nothing up.
 * The last parts check the cannon level arithmetic without a scene, and the layout on a tall
 * display.
 */
#include <gtest/gtest.h>

#include "arena/boss.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/value_define.h"
#include "screens/menu/cannon_button.h"
#include "screens/menu/cannon_level.h"
#include "engine/anim/animation_player.h"
#include "engine/ui/pointer_hooks.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "screens/menu/menu_ui.h"
#include "screens/menu/run_screens_support.h"
#include "support/port_swaps.h"

namespace {

class MenuUITest : public test::RunScreensFixture {
protected:
    MenuUI* Menu() { return Screen<MenuUI>(UIType::Menu); }
    std::string Shown(const eng::Handle<eng::Text>& t) { return t.get() ? t->text() : "<none>"; }
};

TEST_F(MenuUITest, LinesShowTheBankedCoinsTheNextStageAndTheNewBest) {
    DataSystem::SetStage(4);
    DataSystem::SetBest(1250);
    DataSystem::SetCoin(310);
    Open(UIType::Menu);
    MenuUI* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->State(), UIState::Opened);
    EXPECT_EQ(Shown(menu->_coinText), "310");
    EXPECT_EQ(Shown(menu->_levelText), "Stage 4");
    EXPECT_EQ(Shown(menu->_bestText), "Best 1250");
    EXPECT_FALSE(menu->_rankButtonRT->sceneObject()->activeSelf());

    // A run later raised the records: the next opening shows them.
    Manager()->CloseUI(UIType::Menu);
    // The closing has to finish first, so that the next Open is a full opening that refreshes the
    // labels.
    Settle();
    DataSystem::SetBest(2000);
    DataSystem::SetStage(6);
    // Switched on by hand so the last check proves that each opening hides the button. Left hidden
    // from the first opening, it would pass without that.
    menu->_rankButtonRT->sceneObject()->SetActive(true);
    Open(UIType::Menu);
    EXPECT_EQ(Shown(menu->_levelText), "Stage 6");
    EXPECT_EQ(Shown(menu->_bestText), "Best 2000");
    EXPECT_FALSE(menu->_rankButtonRT->sceneObject()->activeSelf());
}

TEST_F(MenuUITest, ButtonsAreTintedWithTheBossBodysColour) {
    MenuUI* menu = Menu();
    ASSERT_GE(menu->_buttonColors.size(), 4u);
    Open(UIType::Menu);
    // A negative index stands for the first colour: -1 expects entry 0, while 2 expects entry 2.
    const int index = Boss::Instance()->Index() < 0 ? 0 : Boss::Instance()->Index();
    EXPECT_EQ(menu->_iapButtonImage->color(), menu->_buttonColors[size_t(index)]);
    EXPECT_EQ(menu->_giftButtonImage->color(), menu->_buttonColors[size_t(index)]);
}

TEST_F(MenuUITest, ACoinChangeCountsUpOnlyWhileTheMenuIsOpen) {
    DataSystem::SetCoin(100);
    // OpenUI is used directly because Open would settle the screen and skip the Opening state this
    // half needs.
    Manager()->OpenUI(UIType::Menu);
    Step();
    ASSERT_EQ(Menu()->State(), UIState::Opening);
    DataSystem::SetCoin(150); // still coming in: at once
    EXPECT_EQ(Shown(Menu()->_coinText), "150");
    Settle();
    ASSERT_EQ(Menu()->State(), UIState::Opened);
    DataSystem::SetCoin(190);
    EXPECT_LT(std::stoi(Shown(Menu()->_coinText)), 190); // counting, not there yet
    // Ten frames in, the label must lie strictly between 150 and 190, which rules out both a
    // stalled count and a jump to the end. A further 0.6 seconds must be enough to finish.
    Step(10);
    const int mid = std::stoi(Shown(Menu()->_coinText));
    EXPECT_GT(mid, 150);
    EXPECT_LT(mid, 190);
    StepSeconds(0.6);
    EXPECT_EQ(Shown(Menu()->_coinText), "190");
}

TEST_F(MenuUITest, StartOpensTheHudOnlyOnceTheMenuHasClosedThenSetsTheRunUp) {
    // With this flag set, the start button leads to a run. The next test clears it and lands in
    // the tutorial instead.
    DataSystem::SetTeaching(true);
    Open(UIType::Menu);
    Menu()->OnStartButtonClick();
    // One frame is enough to begin the closing but not to end it. An empty flow and a HUD still in
    // Ready show that neither is touched until the menu is Closed.
    Step();
    EXPECT_EQ(Menu()->State(), UIState::Closing);
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(hud->State(), UIState::Ready);
    Settle();
    EXPECT_EQ(Menu()->State(), UIState::Closed);
    EXPECT_NE(hud->State(), UIState::Ready);
    EXPECT_EQ(flow, std::vector<std::string>{"Setup"});
}

TEST_F(MenuUITest, ANewPlayerGoesToTheTutorialWithoutAClick) {
    DataSystem::SetTeaching(false);
    int began = 0;
    test::PortSwaps ports;
    ports.Put(MenuUI::TeachingBegan, [&] { ++began; });
    Open(UIType::Menu);
    // The press comes on top of the opening, which must begin the tutorial by itself. The total
    // stays at one, so the two together do not begin it twice.
    Menu()->OnStartButtonClick();
    Settle();
    EXPECT_EQ(began, 1);
    EXPECT_EQ(Menu()->State(), UIState::Closed);
    // The tutorial path bypasses the run: no phase is recorded and the HUD is never asked for.
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(hud->State(), UIState::Ready);
}

TEST_F(MenuUITest, SettingsOpenOnTheNormalPanel) {
    Open(UIType::Menu);
    Menu()->OnSettingButtonClick();
    Settle();
    BaseUI* setting = Manager()->GetUI(UIType::Setting);
    EXPECT_EQ(setting->State(), UIState::Opened);
    EXPECT_TRUE(setting->sceneObject()->Find("Container/Normal")->activeSelf());
    EXPECT_FALSE(setting->sceneObject()->Find("Container/Game")->activeSelf());
}

// The overall cannon level shows on the menu's power-up button and over the power-up
// screen's cannon, and follows each purchase.
TEST_F(MenuUITest, TheCannonLevelShowsOnBothScreensAndFollowsPurchases) {
    auto text = [&](UIType type, const char* path) {
        eng::SceneObject* o = Manager()->GetUI(type)->sceneObject()->Find(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    };
    const char* menuBadge = "Content/Bottom/PowerUp/Level/Text";
    const char* badge = "Content/Container/Panel/Cannon/Level/Badge/Text";
    Open(UIType::Menu);
    EXPECT_EQ(text(UIType::Menu, menuBadge), "Lv.1");
    Open(UIType::PowerUp);
    EXPECT_EQ(text(UIType::PowerUp, badge), "Lv.1");
    eng::Image* fill = Manager()->GetUI(UIType::PowerUp)
                           ->sceneObject()
                           ->Find("Content/Container/Panel/Cannon/Level/Track/Fill")
                           ->GetComponent<eng::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);

    struct Case {
        int32_t level, shells, chance;
        const char* shown;
        float progress;
    };
    // The expected figures fit counting each value's steps above one. For 3, 2, 2 that is 2 + 1 +
    // 1 = 4 upgrades, one past the 3 where level 3 begins, so a third of the bar. For 4, 4, 3 it
    // is 8, two past the 6 where level 4 begins, so two quarters.
    for (Case c : {Case{3, 2, 1, "Lv.3", 0}, Case{3, 2, 2, "Lv.3", 1.0f / 3}, Case{4, 4, 3, "Lv.4", 2.0f / 4}}) {
        DataSystem::SetSingleCannonLevel(c.level);
        DataSystem::SetSingleCannonShellCount(c.shells);
        DataSystem::SetItemChanceLevel(c.chance);
        // Sent by hand in place of a purchase, after all three values are written so that
        // listeners see a complete set. No frame runs before the checks, so both screens must
        // refresh during the send itself.
        Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::CannonUpgrade, std::any{});
        EXPECT_EQ(text(UIType::PowerUp, badge), c.shown);
        EXPECT_EQ(text(UIType::Menu, menuBadge), c.shown);
        EXPECT_NEAR(fill->fillAmount(), c.progress, 1e-5f);
    }
}

// The start button's idle pulse holds while the finger is on it and resumes on release.
TEST_F(MenuUITest, TheStartButtonsPulseHoldsWhilePressed) {
    Open(UIType::Menu);
    eng::SceneObject* start = Menu()->sceneObject()->Find("Content/Start/Button");
    ASSERT_NE(start, nullptr);
    CannonButton* button = start->GetComponent<CannonButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->_anim.get(), nullptr);
    // The hold is visible as the speed of this clip's state: 0 while the pointer is down, 1 again
    // after it lifts.
    eng::AnimationState* pulse = button->_anim->GetState(CannonButton::kPulseClip);
    ASSERT_NE(pulse, nullptr);
    eng::PointerHooks* hooks = start->GetComponent<eng::PointerHooks>();
    ASSERT_NE(hooks, nullptr);
    hooks->OnPointerDown({});
    EXPECT_FLOAT_EQ(pulse->speed, 0);
    hooks->OnPointerUp({});
    EXPECT_FLOAT_EQ(pulse->speed, 1);
}

TEST_F(MenuUITest, ThePowerUpButtonOpensItsScreenOverTheMenu) {
    Open(UIType::Menu);
    Menu()->OnPowerUpButtonClick();
    EXPECT_NE(Manager()->GetOpenedUI(UIType::PowerUp), nullptr);
    // The power-up screen lies on top, so opening it must not start the menu's closing.
    EXPECT_EQ(Menu()->State(), UIState::Opened);
}

TEST(CannonLevelTest, LevelAndBarFromTheUpgradesBought) {
    struct Case {
        int upgrades, level;
        float progress;
    };
    // Level n takes n upgrades to fill, so levels begin at 0, 1, 3 and 6. Five upgrades are two
    // past the start of level 3, giving 2/3 of the bar. A negative count is treated as none: level
    // 1 with an empty bar.
    for (Case c : {Case{0, 1, 0}, Case{1, 2, 0}, Case{2, 2, 0.5f}, Case{3, 3, 0}, Case{5, 3, 2.0f / 3}, Case{6, 4, 0},
                   Case{-3, 1, 0}}) {
        const CannonLevel::Figure f = CannonLevel::For(c.upgrades);
        EXPECT_EQ(f.level, c.level) << c.upgrades;
        EXPECT_FLOAT_EQ(f.progress, c.progress) << c.upgrades;
    }
}

class MenuUITallTest : public MenuUITest {
protected:
    void SetUp() override {
        // The size must be in place before the base SetUp brings the scene up, because the widgets
        // are placed for the screen they find. TearDown restores the usual size last, for the
        // tests that follow.
        eng::Screen::SetSize(1080, 2340);
        MenuUITest::SetUp();
    }
    void TearDown() override {
        MenuUITest::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
};

// The arena sits below the notch on a tall phone; the menu's top row and titles move with it
// so the coins and settings stay inside the boss's frame, and the bottom row moves up.
TEST_F(MenuUITallTest, EdgeWidgetsMoveClearOfTheNotchAndTheHomeIndicator) {
    struct Case {
        const char* path;
        float templateY, moved;
    };
    // Y grows upwards, so the top offset is negated to push widgets down, while the bottom one is
    // added to lift them. The coin row is expected at -100 minus the top offset, the gift button
    // at 400 plus the bottom offset.
    const float top = -ValueDefine::iPhoneXOffsetTop, bottom = ValueDefine::iPhoneXOffsetBottom;
    // The menu is not opened in this test, so the shift must already be applied once the scene has
    // started.
    eng::SceneObject* menu = Menu()->sceneObject();
    for (Case c : {Case{"Content/Top/Coin", -100, top}, Case{"Content/Top/Setting", -160, top},
                   Case{"Content/Top/Rank", -160, top}, Case{"Content/Titles", -330, top},
                   Case{"Content/Bottom/IAP", 380, bottom}, Case{"Content/Bottom/Gift", 400, bottom},
                   Case{"Content/Bottom/PowerUp", 170, bottom}}) {
        auto* rt = static_cast<eng::RectTransform*>(menu->Find(c.path)->transform());
        EXPECT_FLOAT_EQ(rt->anchoredPosition().y, c.templateY + c.moved) << c.path;
    }
}

} // namespace
