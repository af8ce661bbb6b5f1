// Pictures of a stage in the scene "Main", for looking at by eye:
//   RICOCHET_SHOTS=/tmp/boss build/asan/tests/test_game --gtest_filter='BossFrames*'
// writes PNG frames at 1080x1920 and 1080x2340; without the variable they go to a scratch
// folder, and the checks on the pictures run either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "arena/enemy_test_support.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "support/pixel_rgb.h"
#include "framework/localization/localization_manager.h"

namespace {

// Plays one stage and saves a picture at each stop; the parameter is the screen height in pixels,
// with the width fixed at 1080.
class BossFrames : public test::EnemyArenaFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const char* dir = std::getenv("RICOCHET_SHOTS");
        const std::filesystem::path root =
            dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(::testing::TempDir()) / "ricochet_boss";
        // Each height gets its own folder, since both runs use the same picture names.
        outDir = root / ("1080x" + std::to_string(GetParam()));
        std::filesystem::create_directories(outDir);
        // Has to be set before the base SetUp, which builds the arena for this height.
        height = GetParam();
        EnemyArenaFixture::SetUp();
        Zeph::Localization::LocalizationManager::Init(); // the game runs in English
    }
    void TearDown() override {
        Zeph::Localization::LocalizationManager::ResetForTesting();
        EnemyArenaFixture::TearDown();
    }
    // Replaces the base fixture's arena with the one from "Main", minus its GameLogic object, so
    // that the test alone decides when the boss shows and loads.
    void BuildArena() override {
        eng::Json scene;
        std::string file;
        ASSERT_TRUE(test::ReadMainArena(scene, file));
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, file));
    }
    // The request is served by the next rendered frame, so every shot also moves the game on by
    // one step.
    void Shot(const std::string& name) {
        engine->FindSystem<eng::RenderSystem>()->RequestShot((outDir / (name + ".png")).string());
        Step();
        EXPECT_TRUE(std::filesystem::exists(outDir / (name + ".png"))) << name;
    }
    // The last frame's pixel near the right end of the boss's HP fill, where a hit drains it.
    test::Rgb BarEnd() {
        // Corner 2 supplies the right edge, and the mean of corners 0 and 2 the middle height. The
        // sample sits 12 pixels inside that edge, clear of the border. A missing fill fails the
        // test and yields a default colour instead of a crash.
        eng::SceneObject* fill = boss().sceneObject()->Find("HpBar/Fill");
        EXPECT_NE(fill, nullptr);
        if (!fill) return {};
        eng::Vec3 c[4];
        static_cast<eng::RectTransform*>(fill->transform())->GetWorldCorners(c);
        const eng::Vec2 p = eng::View::Main().WorldToScreen({c[2].x, (c[0].y + c[2].y) / 2, 0});
        return test::PixelAt(*engine->FindSystem<eng::RenderSystem>()->renderer(), int(p.x) - 12, int(p.y));
    }
    std::filesystem::path outDir;
};

TEST_P(BossFrames, AStageFromArrivalToDeath) {
    GameSystem::SetLevel(6);
    boss().ChangeBody();
    boss().ShowMarks();
    boss().Show();
    StepSeconds(0.25);
    Shot("01_boss_arriving");
    StepSeconds(0.1);
    Shot("02_boss_landed_dust");
    StepSeconds(0.5);
    boss().Load(6);
    StepSeconds(1.0);
    Shot("03_first_batch");
    StepSeconds(3.2);
    Shot("04_enemies_drifting_in");
    // Read before the first hit, as the reference that the drained bar is compared with below.
    const test::Rgb full = BarEnd();
    // Stage 6 has 30 HP, so 4 damage leaves 26, about 87 %. The fill gives up its right-hand 13 %,
    // which includes the sampled pixel.
    boss().TakeDamage(4, Zeph::TwoDDirection::Left);
    Step(2);
    Shot("05_hit_shakes_and_drains");
    StepSeconds(0.4);
    Shot("06_bar_after_hits");
    const test::Rgb drained = BarEnd();
    EXPECT_GT(full.r, 150) << "the full bar is red at its end";
    EXPECT_LT(drained.r, full.r - 60) << "the hit left the end of the bar lit";
    auto list = enemies().Enemies();
    // Guards the indexing below; the stage's first batch alone brings at least three enemies.
    ASSERT_GE(list.size(), 3u);
    list[0]->SetItemType(EnemyCarryItemType::GoldPlus);
    list[1]->SetItemType(EnemyCarryItemType::Boom);
    Shot("07_enemies_with_items");
    list[0]->TakeDamage(1);
    Step(6);
    Shot("08_coin_item_label");
    list[1]->TakeDamage(1);
    Step(3);
    Shot("09_boom");
    StepSeconds(0.3);
    // Far more than the HP left, so this hit is certain to kill.
    boss().TakeDamage(1000, Zeph::TwoDDirection::Upper);
    StepSeconds(0.4);
    Shot("10_boss_dying_slow_motion");
    // Lets the slow motion run out and the stage end before the boss is unloaded.
    StepSeconds(3);
    boss().Unload();
    boss().Hide();
    StepSeconds(0.2);
    Shot("11_boss_hiding");
}

INSTANTIATE_TEST_SUITE_P(Screens, BossFrames, ::testing::Values(1920, 2340));

} // namespace
