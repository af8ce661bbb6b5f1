// Pictures of the HUD over the arena on a standard and a tall phone, for looking at by eye:
// the tip, play with figures, the stage-complete panel, the gold rush and the coin page.
// Written only when RICOCHET_SHOTS names a folder.
#include <gtest/gtest.h>

#include <string>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/obstacle_manager.h"
#include "engine/core/screen.h"
#include "engine/scene_render/render_system.h"
#include "screens/game/hud_fixture.h"
#include "support/frame_shots.h"

namespace {

class HudFrames : public test::FrameShots<test::HudFixture>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetUpShots("hud", GetParam()); }
};

TEST_P(HudFrames, ARunSeenFromTheHud) {
    DataSystem::SetCoin(1280);
    DataSystem::SetPlayCount(3);
    GiftSystem::ResetForTesting();
    GiftSystem::Init();
    CannonManager::Instance()->Init();
    GameSystem::Setup();
    CannonManager::Instance()->CurCannon()->Load(false);
    CannonManager::Instance()->ShowCannon();
    ObstacleManager::Instance()->Load();
    OpenHud();
    Shot("1_tip");
    Tap(Find("Content/Tip"));
    GameSystem::Start();
    GameSystem::SetScore(36);
    GameSystem::SetCoin(14);
    StepSeconds(0.5);
    Shot("2_playing");

    GameSystem::SetLevel(GameSystem::Level() + 1);
    DataSystem::SetCoin(1294);
    hud->GameEnd();
    hud->ShowComplete(0);
    StepSeconds(1);
    Shot("3_stage_complete");

    GameSystem::SetLevel(5);
    hud->OnNextLevelButtonClick();
    StepSeconds(0.5);
    hud->ShowComplete(3);
    StepSeconds(0.9);
    Shot("4_gold_rush");
    StepSeconds(2);
    Shot("5_panel_after_rush");

    GetCoinPage::ShowPage(120);
    StepSeconds(0.5);
    Shot("6_coin_page_counting");
    StepSeconds(1.2);
    Shot("7_coin_page");
}

INSTANTIATE_TEST_SUITE_P(Phones, HudFrames, ::testing::Values(1920, 2340));

} // namespace
