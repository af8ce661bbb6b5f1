// Shells at the limit bounce for a long time inside the boss's real walls, through a steady
// stream of real enemies drifting in from the edges; none may leave the arena and none may
// lose its speed. ./test runs a short soak; the full 20,000 steps:
//   RICOCHET_SOAK_STEPS=20000 build/asan/tests/test_game --gtest_filter='BossWallsSoak*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "arena/enemy_test_support.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "framework/helpers/random_helper.h"

namespace {

class BossWallsSoak : public test::EnemyArenaFixture {
protected:
    // The real arena of the scene "Main", closed by the boss's walls.
    void BuildArena() override {
        eng::Json scene;
        std::string file;
        ASSERT_TRUE(test::ReadMainArena(scene, file));
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, file));
        ResManager::Instance()->SetShellParent(ShellManager::Instance()->sceneObject());
    }
    static int Steps() {
        const char* s = std::getenv("RICOCHET_SOAK_STEPS");
        return s && *s ? std::max(1, std::atoi(s)) : 1000;
    }
    void AddShell() {
        eng::SceneObject* o = ResManager::Instance()->CreateShell(
            {Zeph::RandomHelper::RandomValue(-4.5f, 4.5f), Zeph::RandomHelper::RandomValue(-8.5f, 8.5f), 0});
        ASSERT_NE(o, nullptr);
        const float a = Zeph::RandomHelper::RandomValue(0.0f, 6.2831853f);
        o->GetComponent<Shell>()->Setup(1, {std::cos(a), std::sin(a)});
        shells.emplace_back(o->GetComponent<Shell>());
    }
    std::vector<eng::Handle<Shell>> shells;
};

TEST_F(BossWallsSoak, NoShellEverLeavesTheArenaOrLosesSpeed) {
    GameSystem::SetLevel(7); // a stage with enemies
    boss().ChangeBody();
    boss().Load(7);
    boss().SetAlive(false); // the walls stay; the boss takes no damage and never dies
    for (int i = 0; i < 15; ++i) AddShell();
    // Inside the walls' inner faces (the screen's edges), with a shell's radius to spare.
    const float halfW = 5.4f + 0.3f, halfH = 9.6f + 0.3f;
    int escapes = 0, slow = 0, frames = 0, enemiesSeen = 0;
    const int steps = Steps();
    for (int i = 0; i < steps; ++i) {
        // Keep the arena crowded beyond the boss's own spawns: enemies anywhere but on the cannon.
        if (enemies().Count() < 100 && i % 2 == 0) {
            eng::Vec2 p;
            do p = {Zeph::RandomHelper::RandomValue(-5.0f, 5.0f), Zeph::RandomHelper::RandomValue(-9.0f, 9.0f)};
            while (std::hypot(p.x, p.y) < 3);
            // Enemies that take no damage keep the crowd at about 100 drifting bodies.
            if (Enemy* e = SpawnEnemy(p)) e->SetAlive(false);
        }
        Step(1, 0.02); // one physics step per frame
        ++frames;
        enemiesSeen = std::max(enemiesSeen, enemies().Count());
        for (auto& h : shells) {
            Shell* s = h.get();
            ASSERT_NE(s, nullptr) << "a shell broke without a thorn in the arena";
            const eng::Vec3 p = s->transform()->position();
            if (std::fabs(p.x) > halfW || std::fabs(p.y) > halfH) {
                ++escapes;
                s->transform()->SetPosition({0, 0, 0}); // count it once
            }
            const eng::Vec2 v = s->Rb()->velocity();
            if (std::fabs(std::hypot(v.x, v.y) - 50.0f) > 0.05f) ++slow;
        }
    }
    EXPECT_EQ(frames, steps);
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(slow, 0);
    EXPECT_GE(enemiesSeen, 100); // the shells met a real crowd
}

} // namespace
