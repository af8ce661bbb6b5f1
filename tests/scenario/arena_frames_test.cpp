// The arena in the real scene "Main" on a standard and a tall phone: the run is set up as
// the flow will do it, the cannon turns and fires at set times (the HUD's fire area will do
// this), obstacles grow in and shells bounce. Frames are written as PNGs to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/obstacle_manager.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/scene_render/streak_mesh.h"
#include "engine/ui/canvas_group.h"
#include "flow/conductor/game_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "screens/manager/screen_test_support.h"
#include "support/pixel_rgb.h"

namespace {

namespace fs = std::filesystem;

struct Phone {
    int width, height;
};

class ArenaFramesScenario : public test::MainSceneFixture, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        MainSceneFixture::SetUp();
        const char* dir = std::getenv("RICOCHET_SHOTS");
        shots = fs::path(dir ? dir : ::testing::TempDir() + "ricochet_arena") /
                (std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
        fs::create_directories(shots);
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        GameSystem::Reset();
        eng::Screen::SetSize(1080, 1920);
    }
    void Shot(const std::string& name) {
        engine->FindSystem<eng::RenderSystem>()->RequestShot((shots / (name + ".png")).string());
        Step();
        EXPECT_TRUE(fs::exists(shots / (name + ".png"))) << name;
    }
    // Every live shell inside the screen's world rectangle.
    void ExpectShellsInside() {
        float halfW = 5.4f, halfH = 5.4f * float(GetParam().height) / float(GetParam().width);
        for (auto& h : ShellManager::Instance()->Shells()) {
            eng::Vec3 p = h->transform()->position();
            EXPECT_LT(std::fabs(p.x), halfW) << "shell escaped";
            EXPECT_LT(std::fabs(p.y), halfH) << "shell escaped";
        }
    }

    // Each flying shell's streak is one unbroken line: along the front half of its way, past
    // its own body, every pixel of the dark arena is lighter with the streaks drawn than
    // without them (a row of dots leaves the arena showing between them).
    void ExpectUnbrokenStreaks() {
        const int w = GetParam().width, h = GetParam().height;
        std::vector<eng::CanvasGroup*> hidden;
        auto draw = [&] {
            auto r = eng::Renderer::CreateSoftware(w, h);
            eng::SceneRenderer::DrawWorld(*r, world());
            return r;
        };
        auto with = draw();
        for (auto& s : ShellManager::Instance()->Shells())
            if (s->PS()) hidden.push_back(s->PS()->sceneObject()->AddComponent<eng::CanvasGroup>());
        for (eng::CanvasGroup* g : hidden) g->alpha = 0;
        auto without = draw();
        for (eng::CanvasGroup* g : hidden) {
            g->alpha = 1;
            world().Destroy(g);
        }
        ASSERT_TRUE(with && without);

        const eng::View view = eng::View::Main();
        int checked = 0;
        for (auto& s : ShellManager::Instance()->Shells()) {
            std::vector<eng::StreakPoint> way;
            eng::StreakPointsOf(*s->PS(), way);
            float length = 0;
            for (size_t i = 1; i < way.size(); ++i) length += eng::Vec2::Distance(way[i].position, way[i - 1].position);
            // From the head back, a sample every 0.03 units (3 pixels).
            float walked = 0;
            for (size_t i = way.size() - 1; i > 0 && walked < length / 2; --i) {
                eng::Vec2 a = way[i].position, b = way[i - 1].position;
                float seg = eng::Vec2::Distance(a, b);
                for (float t = 0; t < seg && walked + t < length / 2; t += 0.03f) {
                    eng::Vec2 p = a + (b - a) * (t / seg);
                    bool underABody = false;
                    for (auto& other : ShellManager::Instance()->Shells())
                        underABody = underABody || eng::Vec2::Distance(p, other->transform()->position().xy()) < 0.3f;
                    if (underABody) continue;
                    eng::Vec2 px = view.WorldToScreen({p.x, p.y, 0});
                    if (px.x < 0 || px.y < 0 || px.x >= float(w) || px.y >= float(h)) continue;
                    auto lum = [&](eng::Renderer& r) {
                        test::Rgb c = test::PixelAt(r, int(px.x), int(px.y));
                        return c.r + c.g + c.b;
                    };
                    const int below = lum(*without);
                    if (below > 240) continue; // a coin, a bumper or a text drawn over the streak
                    EXPECT_GT(lum(*with) - below, 24) << "a gap in the streak at " << p.x << ", " << p.y;
                    ++checked;
                }
                walked += seg;
            }
        }
        EXPECT_GT(checked, 100);
    }

    fs::path shots;
};

TEST_P(ArenaFramesScenario, CannonTurnsAndFiresShellsBounceObstaclesGrowIn) {
    DataSystem::Load();
    DataSystem::SetStage(4);
    DataSystem::SetShellCount(6);
    CannonManager* cannons = CannonManager::Instance();
    ASSERT_TRUE(cannons);
    cannons->Init();
    BaseCannon* cannon = cannons->CurCannon();
    ASSERT_TRUE(cannon);

    // The run's set-up, as the menu's start button asks for it.
    GameManager::Instance()->GameSetup();
    ASSERT_EQ(GameSystem::State(), GameState::Setup);
    StepSeconds(0.4);
    Shot("1_cannon_shown");
    // The obstacles grew in during the set-up, before the tap; the tap starts the clocks.
    GameSystem::Start();
    Step(7);
    Shot("2_obstacles_growing");
    StepSeconds(0.4);

    const float startAngle = cannon->BarrelTF()->localEulerAngles().z;
    int fired = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        if (frame % 30 == 0 && cannon->FireState() && cannon->ShellCount() > 0) {
            cannon->Fire();
            ++fired;
        }
        if (frame == 37) Shot("3_first_shots");
        else if (frame == 150) {
            Shot("4_shells_bouncing");
            ExpectUnbrokenStreaks();
        }
        else if (frame == 300) Shot("5_busy_arena");
        else Step();
        ExpectShellsInside();
    }
    EXPECT_GE(fired, 6);
    EXPECT_GT(cannon->BarrelTF()->localEulerAngles().z - startAngle, 60) << "15 degrees a second";
}

INSTANTIATE_TEST_SUITE_P(Phones, ArenaFramesScenario, ::testing::Values(Phone{1080, 1920}, Phone{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
