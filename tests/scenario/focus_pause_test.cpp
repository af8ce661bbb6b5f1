// The real game losing the player's attention: minimised, hidden or left for another window
// (the window driver and the browser's page visibility both reach the engine's focus), a run
// pauses as the pause button pauses it and goes on only when the player chooses.
#include "autoplay_fixture.h"
#include "engine/frame/engine.h"
#include "screens/setting/setting_ui.h"

namespace {

class FocusPauseTest : public test::AutoplayFixture {
protected:
    void Away(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }
    static UIState SettingState() { return UIManager::Instance()->GetUI(UIType::Setting)->State(); }
};

TEST_F(FocusPauseTest, ARunPausesWhenTheGameLosesFocusAndWaitsForThePlayer) {
    StartWithPlayer(42);
    // Out of a run (the menu, the tap to start) focus changes nothing.
    ASSERT_TRUE(PlayUntil([] { return UIManager::Instance()->GetUI(UIType::Menu)->State() == UIState::Closed; }, 10));
    engine->SetFocus(false);
    Away(0.5);
    engine->SetFocus(true);
    EXPECT_EQ(SettingState(), UIState::Ready);

    ASSERT_TRUE(PlayUntil([] { return GameSystem::State() == GameState::Playing; }, 30));
    // The player puts the phone away: nothing presses for them from here.
    eng::Destroy(player->sceneObject());
    Away(0.1);
    ASSERT_EQ(GameSystem::State(), GameState::Playing);
    engine->SetFocus(false);
    Away(8);
    EXPECT_EQ(GameSystem::State(), GameState::Pause);
    EXPECT_EQ(SettingState(), UIState::Opened);
    engine->SetFocus(true);
    Away(2);
    EXPECT_EQ(GameSystem::State(), GameState::Pause) << "back in view, the run still waits";
    EXPECT_EQ(States().back(), "Playing -> Pause");

    UIManager::Instance()->GetUI<SettingUI>(UIType::Setting)->OnBackButtonClick();
    Away(1);
    EXPECT_EQ(GameSystem::State(), GameState::Playing);
}

} // namespace
