#include <gtest/gtest.h>

#include "../ui/ui_test_support.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/line_mesh.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_fixture.h"
#include "support/pixel_rgb.h"

using namespace eng;

namespace {

// A 108x192 screen shows 10.8 x 19.2 world units: 10 pixels per unit, origin at the centre.
class EffectsPixels : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<AnimationSystem>(), AnimationSystem::kOrder);
    }
    test::Rgb At(Vec2 world) {
        return test::PixelAt(*r, int(54 + world.x * 10), int(96 - world.y * 10));
    }
    // A still burst: every particle sits on the emitter with the given size and colour.
    ParticleEmitter* Burst(SceneObject* o, Color color, float size) {
        auto* e = o->AddComponent<ParticleEmitter>();
        e->SetRadius(0);
        e->SetStartSpeed({0, 0});
        e->SetStartSize({size, size});
        e->SetStartColor({color, color});
        e->SetRateOverTime(0);
        e->SetBursts({{0, 1}}); // one: stacked copies would hide the alpha
        e->Play();
        return e;
    }
    void Draw() {
        r = Renderer::CreateSoftware(108, 192);
        ASSERT_TRUE(r);
        SceneRenderer::DrawWorld(*r, world());
    }

    test::ScreenSize screen{108, 192};
    std::unique_ptr<Renderer> r;
};

TEST_F(EffectsPixels, WorldBurstAndPolylineDraw) {
    SceneObject* sparks = world().CreateObject("Sparks");
    sparks->transform()->SetPosition(Vec2{-2, 4});
    Burst(sparks, {1, 0, 0, 1}, 2);

    // An L: along y = -2 to the origin's column, then down. The outer corner of the turn at
    // (0.3, -1.7) lies in neither segment's own rectangle, so only a joined strip covers it.
    auto* line = world().CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, -2, 0}, {0, -2, 0}, {0, -6, 0}});
    line->SetWidth(1);
    line->SetColor({0, 1, 0, 1});
    auto* hidden = world().CreateObject("Hidden")->AddComponent<LineRenderer>();
    hidden->SetPositions({{3, 6, 0}, {4, 6, 0}});
    hidden->SetWidth(1);
    hidden->SetEnabled(false);

    Step(1);
    ASSERT_GT(sparks->GetComponent<ParticleEmitter>()->particleCount(), 0);
    Draw();

    test::Rgb spark = At({-2, 4});
    EXPECT_GT(spark.r, 240);
    EXPECT_LT(spark.g, 20);
    test::Rgb beside = At({-2 + 1.5f, 4}); // past the dot's 1-unit radius
    EXPECT_LT(beside.r, 40);

    struct Case {
        Vec2 at;
        bool green;
    } cases[] = {
        {{-2, -2}, true}, {{0, -4}, true}, {{0.3f, -1.7f}, true}, // along both legs and the joint
        {{-2, -3}, false}, {{-4.6f, -2}, false}, {{0, -6.6f}, false}, // off the width and past the ends
        {{3.5f, 6}, false},                                          // the disabled line
    };
    for (const Case& c : cases) {
        test::Rgb p = At(c.at);
        EXPECT_EQ(p.g > 200, c.green) << "at " << c.at.x << ", " << c.at.y << " green " << p.g;
    }
}

TEST_F(EffectsPixels, EmitterUnderCanvasDrawsInHierarchyOrderWithGroupAlpha) {
    SceneObject* canvas = test::MakeCanvas(world());
    test::MakeRect(world(), canvas, "Below", {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    SceneObject* faded = test::MakeRect(world(), canvas, "Faded", {0, 0}, {1080, 1920}, false);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // 300 canvas units right of centre is 3 world units in either render mode; the canvas
    // scale applies to sizes, so 200 canvas units make a 2-unit dot.
    Burst(test::MakeRect(world(), faded, "Fx", {300, 0}, {10, 10}, false), {1, 0, 0, 1}, 200);
    SceneObject* under = test::MakeRect(world(), canvas, "FxUnder", {-300, 0}, {10, 10}, false);
    Burst(under, {1, 0, 0, 1}, 200);
    test::MakeRect(world(), canvas, "Above", {-300, 0}, {300, 300})->GetComponent<Image>()->SetColor({1, 1, 1, 1});

    Step(1);
    Draw();
    test::Rgb over = At({3, 0});
    EXPECT_NEAR(over.r, 128, 4); // half red over blue
    EXPECT_NEAR(over.b, 128, 4);
    test::Rgb covered = At({-3, 0});
    EXPECT_EQ(covered.g, 255); // the later image hides the red
}

// Particles past the screen are skipped; one whose centre is off but whose edge is on still draws.
TEST_F(EffectsPixels, ParticlesAcrossTheScreenEdgeStillDraw) {
    SceneObject* edge = world().CreateObject("Edge");
    edge->transform()->SetPosition(Vec2{5.9f, 0}); // 0.5 past the right edge, radius 1
    Burst(edge, {1, 0, 0, 1}, 2);
    SceneObject* corner = world().CreateObject("Corner");
    corner->transform()->SetPosition(Vec2{-5.7f, 9.9f}); // past the top-left corner on both axes
    Burst(corner, {0, 1, 0, 1}, 2);

    Step(1);
    Draw();
    EXPECT_GT(At({5.35f, 0}).r, 80);
    EXPECT_GT(At({-5.35f, 9.55f}).g, 80);
}

TEST(LineMesh, DegenerateInputGivesNoTriangles) {
    Mesh m;
    BuildLineMesh({{0, 0}, {0, 0}}, 1, m);
    EXPECT_TRUE(m.indices.empty());
    BuildLineMesh({{0, 0}, {1, 0}}, 0, m);
    EXPECT_TRUE(m.indices.empty());
    // A full reversal still makes a whole strip with finite corners.
    BuildLineMesh({{0, 0}, {1, 0}, {0, 0}}, 1, m);
    EXPECT_EQ(m.indices.size(), 12u);
    for (auto& v : m.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

} // namespace
