// Pictures of the screens between runs on a standard and a tall phone, for looking at by eye:
// the menu over the idling boss, settings from the menu and from a pause, the revive offer and
// the settlement before and after the video bonus. Written to RICOCHET_SHOTS when it names a
// folder; each frame is checked to show a drawn picture in every run.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/scene_render/render_system.h"
#include "flow/player_data/gift_system.h"
#include "screens/menu/run_screens_support.h"
#include "screens/setting/setting_ui.h"
#include "screens/settlement/settlement_ui.h"
#include "support/frame_shots.h"

namespace {

class BetweenRunsFrames : public test::FrameShots<test::RunScreensFixture>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetUpShots("between_runs", GetParam()); }
};

TEST_P(BetweenRunsFrames, EveryScreenAsAPlayerSeesIt) {
    DataSystem::SetCoin(1280);
    DataSystem::SetStage(5);
    DataSystem::SetBest(3450);
    Open(UIType::Menu);
    StepSeconds(0.5);
    Shot("1_menu");
    Open(UIType::Setting, {eng::MethodArg::String("Normal")});
    Shot("2_settings_menu");
    Manager()->CloseUI(UIType::Setting);
    Manager()->CloseUI(UIType::Menu);
    Settle();
    Open(UIType::Setting, {eng::MethodArg::String("Game")});
    Manager()->GetUI<SettingUI>(UIType::Setting)->OnBGMButtonClick();
    Shot("3_settings_paused_music_off");
    Manager()->CloseUI(UIType::Setting);
    Settle();
    Open(UIType::Revive);
    StepSeconds(0.5);
    Shot("4_revive");
    Manager()->CloseUI(UIType::Revive);
    Settle();
    GameSystem::SetScore(3450);
    GameSystem::SetCoin(86);
    GameSystem::IsBest = true;
    Open(UIType::Settlement);
    StepSeconds(1.2);
    Shot("5_settlement");
    Manager()->GetUI<SettlementUI>(UIType::Settlement)->TakeAdCoin();
    StepSeconds(1);
    Shot("6_settlement_bonus_taken");
}

INSTANTIATE_TEST_SUITE_P(Phones, BetweenRunsFrames, ::testing::Values(1920, 2340));

} // namespace
