// Pictures of the whole tutorial on a standard and a tall phone, for looking at by eye: the
// speech panel, the start panel, both exercises, the power-up visit and the menu after it.
// Written to RICOCHET_SHOTS when it names a folder; each frame is checked to show a drawn
// picture in every run.
#include <gtest/gtest.h>

#include <string>

#include "arena/enemy_manager.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "screens/tutorial/teach_fixture.h"
#include "support/frame_shots.h"

namespace {

class TutorialFrames : public test::FrameShots<test::TeachFixture>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetUpShots("tutorial", GetParam()); }
};

TEST_P(TutorialFrames, TheWholeTutorialAsAPlayerSeesIt) {
    PressMenuStart();
    StepSeconds(0.6);
    Shot("01_welcome");
    StepSeconds(3.0);
    Shot("02_cannon_turns");
    StepSeconds(6.0);
    Shot("03_walls");
    ASSERT_TRUE(StepUntil(TeachStatus::Step_2, 4));
    StepSeconds(1.0);
    Shot("04_start_panel");
    StepSeconds(1.0);
    Shot("05_start_panel_tip");
    Tap({540, 1400});
    ASSERT_TRUE(StepUntil(TeachStatus::Step_3, 1));
    StepSeconds(0.5);
    Shot("06_first_exercise");
    Tap({540, 1500});
    StepSeconds(0.4);
    Shot("07_first_shot");
    ASSERT_TRUE(StepUntil(TeachStatus::Step_4, 20));
    StepSeconds(0.5);
    Shot("08_boss_tougher");
    StepSeconds(3.0);
    Shot("09_minions");
    ASSERT_TRUE(StepUntil(TeachStatus::Step_5, 8));
    StepSeconds(0.7);
    Shot("10_second_exercise");
    Tap({540, 1500});
    StepSeconds(0.8);
    Shot("11_second_shot");
    ASSERT_TRUE(StepUntil(TeachStatus::Step_6, 30));
    StepSeconds(0.5);
    Shot("12_coins");
    StepSeconds(3.0);
    Shot("13_power_ups");
    ASSERT_TRUE(StepUntil(TeachStatus::Step_7, 4));
    StepSeconds(0.6);
    Shot("14_power_up_screen");
    Manager()->CloseUI(UIType::PowerUp);
    StepSeconds(1.2);
    Shot("15_menu_after");
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialFrames, ::testing::Values(1920, 2340));

} // namespace
