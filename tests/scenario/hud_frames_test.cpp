// Pictures of the HUD over the arena on a standard and a tall phone, for looking at by eye:
// the tip, play with figures, the stage-complete panel, the gold rush and the coin page.
// Written to RICOCHET_SHOTS when it names a folder; the checks on the pictures run always.
#include <gtest/gtest.h>

#include <string>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/obstacle_manager.h"
#include "engine/core/screen.h"
#include "engine/scene_render/render_system.h"
#include "screens/game/hud_fixture.h"
#include "screens/manager/screen_test_support.h"
#include "support/frame_shots.h"

namespace {

class HudFrames : public test::FrameShots<test::HudFixture>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetUpShots("hud", GetParam()); }
    // A screen pixel 40 px inside the object's left edge, halfway up.
    eng::Vec2 InsideLeft(eng::SceneObject* o) {
        const test::WorldBox b = test::WorldBoxOf(o);
        const eng::Vec2 p = eng::View::Main().WorldToScreen({b.left, (b.bottom + b.top) / 2, 0});
        return {p.x + 40, p.y};
    }
    bool InsideScreen(eng::SceneObject* o) {
        const test::WorldBox b = test::WorldBoxOf(o), s = test::WorldBoxOf(world().FindObject("UI"));
        return b.left >= s.left - 1e-3f && b.right <= s.right + 1e-3f && b.bottom >= s.bottom - 1e-3f &&
               b.top <= s.top + 1e-3f;
    }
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
    eng::SceneObject* panel = Find("Content/Complete/Panel");
    const eng::Vec2 panelEdge = InsideLeft(panel);
    const test::Rgb arena = Pixel(int(panelEdge.x), int(panelEdge.y));

    GameSystem::SetLevel(GameSystem::Level() + 1);
    DataSystem::SetCoin(1294);
    hud->GameEnd();
    hud->ShowComplete(0);
    StepSeconds(1);
    Shot("3_stage_complete");
    EXPECT_TRUE(InsideScreen(panel));
    const test::Rgb shown = Pixel(int(panelEdge.x), int(panelEdge.y));
    EXPECT_TRUE(shown.r != arena.r || shown.g != arena.g || shown.b != arena.b) << "the panel is not drawn";

    GameSystem::SetLevel(5);
    hud->OnNextLevelButtonClick();
    StepSeconds(0.5);
    hud->ShowComplete(3);
    StepSeconds(0.9);
    Shot("4_gold_rush");
    StepSeconds(2);
    Shot("5_panel_after_rush");
    EXPECT_FALSE(Find("Content/GoldenRush")->activeInHierarchy());
    EXPECT_TRUE(InsideScreen(panel));

    GetCoinPage::ShowPage(120);
    StepSeconds(0.5);
    Shot("6_coin_page_counting");
    StepSeconds(1.2);
    Shot("7_coin_page");
}

INSTANTIATE_TEST_SUITE_P(Phones, HudFrames, ::testing::Values(1920, 2340));

} // namespace
