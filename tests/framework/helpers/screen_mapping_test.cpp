// The helpers' screen points against what the renderer draws, on both phone shapes and with
// the camera moved away from the origin (a shake, a scrolled view).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/helpers/random_helper.h"
#include "framework/helpers/two_d_helper.h"
#include "support/engine_fixture.h"

using Zeph::Helpers::EngineBridge;
using Zeph::Helpers::RandomHelper;
using Zeph::Helpers::TwoDHelper;

namespace {

struct Shape {
    int w, h;
    eng::Vec2 camera;
};

class ScreenMappingTest : public test::EngineFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        EngineBridge::Reset();
        eng::Screen::SetSize(GetParam().w, GetParam().h);
        EngineFixture::SetUp();
        cam = world().CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>()->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    void MoveCamera() {
        eng::Vec2 c = GetParam().camera;
        cam->transform()->SetPosition({c.x, c.y, -10});
    }
    eng::SceneObject* cam = nullptr;
};

uint32_t Red(eng::Renderer& r, eng::Vec3 screen) { return r.ReadPixel(int(screen.x), int(screen.y)) >> 24; }

TEST_P(ScreenMappingTest, APixelAndTheWorldPointDrawnThereAgree) {
    // A red square that stays put in the world while the camera moves.
    auto* canvasObj = world().CreateObject("Arena", nullptr, std::make_unique<eng::RectTransform>());
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::RenderMode::WorldSpace);
    canvas->Refresh();
    auto* box = world().CreateObject("Box", canvasObj, std::make_unique<eng::RectTransform>());
    auto* rt = static_cast<eng::RectTransform*>(box->transform());
    rt->SetSizeDelta({40, 40});
    rt->SetAnchoredPosition({300, 700}); // upper right: a flipped y would miss it
    box->AddComponent<eng::Image>()->SetColor({1, 0, 0, 1});
    MoveCamera();

    eng::Vec3 world = box->transform()->position();
    eng::Vec3 screen = EngineBridge::WorldToScreen({world.x, world.y, 0});
    auto r = eng::Renderer::CreateSoftware(GetParam().w, GetParam().h);
    ASSERT_TRUE(r);
    eng::SceneRenderer::DrawWorld(*r, this->world());
    EXPECT_EQ(Red(*r, screen), 255u) << "no red at " << screen.x << ", " << screen.y;
    // 40 canvas units are 40 pixels across a 1080-wide screen: 30 pixels off is background.
    EXPECT_EQ(Red(*r, {screen.x + 30, screen.y, 0}), 0u);
    EXPECT_EQ(Red(*r, {screen.x, screen.y + 30, 0}), 0u);

    eng::Vec3 back = EngineBridge::ScreenToWorld({screen.x, screen.y, 0});
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_TRUE(TwoDHelper::InScreen(world.xy()));
}

TEST_P(ScreenMappingTest, ScreenDrawsAndEdgesStayOnTheVisibleWorld) {
    MoveCamera();
    const eng::Vec2 c = GetParam().camera;
    const float halfW = 5.4f, halfH = eng::CanvasSizeFor(GetParam().w, GetParam().h).y / 200;
    const float eps = 1e-3f;
    for (int i = 0; i < 500; ++i) {
        eng::Vec2 p = RandomHelper::RandomPosition2DInScreen();
        ASSERT_TRUE(p.x >= c.x - halfW - eps && p.x <= c.x + halfW + eps) << p.x;
        ASSERT_TRUE(p.y >= c.y - halfH - eps && p.y <= c.y + halfH + eps) << p.y;
        ASSERT_TRUE(TwoDHelper::InScreen(p));
    }
    // Just past each edge of the moved view is outside; the margins keep their own edges.
    EXPECT_FALSE(TwoDHelper::InScreen({c.x + halfW + 0.05f, c.y}));
    EXPECT_FALSE(TwoDHelper::InScreen({c.x, c.y + halfH + 0.05f}));
    float px = float(GetParam().w) / (2 * halfW); // pixels per world unit
    TwoDHelper::Margins top{.top = 100};
    EXPECT_FALSE(TwoDHelper::InScreen({c.x, c.y + halfH - 50 / px}, top));
    EXPECT_TRUE(TwoDHelper::InScreen({c.x, c.y - halfH + 50 / px}, top));

    // A notch offset on the top line (negative moves it down) and one on the bottom line
    // (positive moves it up) land that far inside the matching world edge.
    for (int i = 0; i < 200; ++i) {
        eng::Vec2 s = RandomHelper::RandomPosition2DInScreenEdge({0, 0}, -75, 0, 50, 0);
        eng::Vec3 w = EngineBridge::ScreenToWorld({s.x, s.y, 0});
        bool onTop = std::abs(w.y - (c.y + halfH - 75 / px)) < eps;
        bool onBottom = std::abs(w.y - (c.y - halfH + 50 / px)) < eps;
        bool onSide = std::abs(std::abs(w.x - c.x) - halfW) < eps && w.y <= c.y + halfH - 75 / px + eps &&
                      w.y >= c.y - halfH + 50 / px - eps;
        ASSERT_TRUE(onTop || onBottom || onSide) << w.x << ", " << w.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenMappingTest,
                         ::testing::Values(Shape{1080, 1920, {0, 0}}, Shape{1080, 2340, {0, 0}},
                                           Shape{1080, 2340, {1.5f, -2.25f}}, Shape{1080, 1920, {-0.8f, 3.1f}}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) +
                                    (i.param.camera.x != 0 ? "_moved" : "");
                         });

} // namespace
