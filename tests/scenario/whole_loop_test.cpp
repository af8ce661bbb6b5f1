// A fresh player's whole loop on the real scene "Main", on a standard and a tall phone: the
// built-in player starts from the menu, wins a stage, loses, revives by video, loses again,
// gives up, settles and goes home to a menu with the new best; then a player pauses a run
// from the HUD, switches the music off, goes back to the run and home from a second pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_manager.h"
#include "framework/localization/localization_manager.h"
#include "scenario/autoplay_fixture.h"
#include "screens/manager/ui_manager.h"
#include "screens/setting/setting_ui.h"

namespace {

class WholeLoop : public test::AutoplayFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, GetParam());
        AutoplayFixture::SetUp();
    }
    void TearDown() override {
        AutoplayFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    static bool Shown(UIType type) {
        UIManager* ui = UIManager::Instance();
        BaseUI* screen = ui ? ui->GetUI(type) : nullptr;
        return screen && screen->State() == UIState::Opened;
    }
    // A player's tap on the shown control with this handler, once it is there.
    void Tap(const std::string& method) {
        std::optional<eng::Vec2> at;
        ASSERT_TRUE(PlayUntil([&] { return (at = Autoplayer::FindControl(method)).has_value(); }, 5))
            << method << " is not shown in " << eng::EnumName(GameSystem::State());
        engine->QueuePointer({eng::PointerEvent::Type::Down, *at, 0});
        Step();
        engine->QueuePointer({eng::PointerEvent::Type::Up, *at, 0});
        Step();
    }
    static std::string MenuLine(const char* key, int value) {
        return Zeph::LocalizationManager::GetLocalizationText(key) + " " + std::to_string(value);
    }
};

// Whether 'wanted' appears in 'states' in this order (other changes may come between).
bool InOrder(const std::vector<std::string>& states, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const auto& s : states)
        if (at < wanted.size() && s == wanted[at]) ++at;
    return at == wanted.size();
}

} // namespace

TEST_P(WholeLoop, MenuToMenuWithARevivedRunThenPauseMusicOffBackAndHome) {
    Autoplayer::Habits habits;
    habits.revive = {1, 0}; // the video on the first loss, the end-game button on the second
    habits.bonusVideo = 0;
    StartWithPlayer(7, habits);
    ASSERT_TRUE(PlayUntil([] { return GameSystem::State() == GameState::Close && Shown(UIType::Menu); }, 600))
        << "stuck in " << eng::EnumName(GameSystem::State());
    player->SetEnabled(false); // from here on the test plays

    const std::vector<std::string> states = States();
    EXPECT_TRUE(InOrder(states, {"None -> Init", "Init -> Setup", "Setup -> Start", "Playing -> Next", "Playing -> End",
                                 "End -> Revive", "Revive -> Start", "Playing -> End", "End -> Settlement",
                                 "Settlement -> Close"}))
        << ::testing::PrintToString(states);
    EXPECT_EQ(states[0], "None -> Init");
    EXPECT_LT(std::find(states.begin(), states.end(), "Playing -> Next") - states.begin(),
              std::find(states.begin(), states.end(), "Playing -> End") - states.begin())
        << "a stage is won before the first loss";

    // The menu shows the run's records: a fresh player's first score is a new best.
    const int score = GameSystem::Score();
    ASSERT_GT(score, 0);
    EXPECT_EQ(DataSystem::Best(), score);
    EXPECT_GE(DataSystem::Stage(), 2);
    MenuUI* menu = UIManager::Instance()->GetUI<MenuUI>(UIType::Menu);
    EXPECT_EQ(menu->_bestText->text(), MenuLine("menu_ui_best", score));
    EXPECT_EQ(menu->_levelText->text(), MenuLine("menu_ui_level", DataSystem::Stage()));
    EXPECT_EQ(menu->_coinText->text(), std::to_string(DataSystem::Coin()));

    // A second run, paused from the HUD: the settings' in-game panel.
    log.Clear();
    Tap("OnStartButtonClick");
    Tap("OnTapToStartClick");
    ASSERT_EQ(GameSystem::State(), GameState::Playing);
    StepSeconds(0.5, 1.0 / 30);
    const int coins = DataSystem::Coin();
    Tap("OnPauseButtonClick");
    EXPECT_EQ(GameSystem::State(), GameState::Pause);
    ASSERT_TRUE(PlayUntil([] { return Shown(UIType::Setting); }, 3));
    SettingUI* setting = UIManager::Instance()->GetUI<SettingUI>(UIType::Setting);
    EXPECT_TRUE(setting->_game->activeSelf());
    EXPECT_FALSE(setting->_normal->activeSelf());

    Tap("OnBGMButtonClick");
    EXPECT_FALSE(DataSystem::BGMSwitch());
    EXPECT_FALSE(Zeph::AudioManager::Instance()->BGMSwitch);

    Tap("OnBackButtonClick");
    ASSERT_TRUE(PlayUntil([] { return GameSystem::State() == GameState::Playing; }, 3));
    EXPECT_TRUE(InOrder(States(), {"Playing -> Pause", "Pause -> Continue", "Continue -> Playing"}))
        << ::testing::PrintToString(States());

    Tap("OnPauseButtonClick");
    Tap("OnHomeButtonClick");
    ASSERT_TRUE(PlayUntil([] { return Shown(UIType::Menu); }, 5));
    EXPECT_EQ(GameSystem::State(), GameState::Close);
    EXPECT_EQ(States().back(), "Pause -> Close") << "home from a pause settles nothing";
    EXPECT_EQ(DataSystem::Coin(), coins) << "the unfinished stage's coins are not banked";
    EXPECT_FALSE(DataSystem::BGMSwitch()) << "the switch stays as the player left it";
}

INSTANTIATE_TEST_SUITE_P(Phones, WholeLoop, ::testing::Values(1920, 2340));
