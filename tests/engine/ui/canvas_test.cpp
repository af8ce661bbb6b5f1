/*
 * Checks the mapping between screen pixels, world units and canvas units, and how a canvas follows
 * the camera. The view is 10.8 world units wide at the sizes tried, so its height comes from the
 * screen's shape. Canvases are fitted during Step, which is why the tests step after building or
 * switching one and before reading positions.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;
using test::Rt;

namespace {

class CanvasTest : public test::EngineFixture {
protected:
    CanvasTest() { withModules = true; } // the UI system fits canvases every frame
};

TEST_F(CanvasTest, ScreenAndWorldMapAtTwoScreenSizes) {
    struct Case {
        int w, h;
        float halfHeight;
    };
    // Half the height is 5.4 * h / w: 5.4 * 2340 / 1080 = 11.7. The third screen has half the
    // pixels of the first but the same shape, so the same 9.6.
    for (Case c : {Case{1080, 1920, 9.6f}, Case{1080, 2340, 11.7f}, Case{540, 960, 9.6f}}) {
        // Puts the size back to 1080 x 1920 when it goes out of scope, so a test leaves no odd
        // screen behind.
        test::ScreenSize screen(c.w, c.h);
        View v = View::Main();
        EXPECT_NEAR(v.halfHeight, c.halfHeight, 1e-4f) << c.w << "x" << c.h;
        Vec2 centre = v.WorldToScreen({0, 0, 0});
        EXPECT_NEAR(centre.x, c.w / 2.0f, 1e-3f);
        EXPECT_NEAR(centre.y, c.h / 2.0f, 1e-3f);
        // 10.8 world units across every screen; y goes up in the world and down on screen.
        Vec2 topRight = v.WorldToScreen({5.4f, c.halfHeight, 0});
        EXPECT_NEAR(topRight.x, float(c.w), 1e-2f);
        EXPECT_NEAR(topRight.y, 0, 1e-2f);
        // A quarter of the way across is -5.4 + 2.7 = -2.7; three quarters of the way down is half
        // of halfHeight below the centre.
        Vec3 back = v.ScreenToWorld({c.w * 0.25f, c.h * 0.75f});
        EXPECT_NEAR(back.x, -2.7f, 1e-4f);
        EXPECT_NEAR(back.y, -c.halfHeight / 2, 1e-4f);
    }
}

TEST_F(CanvasTest, CanvasUnitsAreHundredthsOfWorldUnitsAndTheCanvasGrowsWithTallScreens) {
    test::ScreenSize screen(1080, 2340);
    SceneObject* canvas = test::MakeCanvas(world());
    SceneObject* child = test::MakeRect(world(), canvas, "Child", {250, -400}, {10, 10});
    Step();
    EXPECT_NEAR(Rt(canvas)->rect().height, 2340, 1e-2f);
    Vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 2.5f, 1e-4f);
    EXPECT_NEAR(p.y, -4.0f, 1e-4f);
    // Anchored to the top edge: it stays at the top on a taller screen.
    Rt(child)->SetAnchorMin({0.5f, 1});
    Rt(child)->SetAnchorMax({0.5f, 1});
    Rt(child)->SetAnchoredPosition({0, -100});
    // The top edge is at 11.7 and 100 canvas units are 1 world unit. No Step is needed: the anchor
    // setters take effect at once.
    EXPECT_NEAR(child->transform()->position().y, 11.7f - 1.0f, 1e-4f);
}

TEST_F(CanvasTest, SwitchingRenderModeKeepsThePictureAndWorldSpaceStaysPut) {
    SceneObject* camObj = world().CreateObject("Camera");
    camObj->AddComponent<Camera>();
    SceneObject* canvas = test::MakeCanvas(world());
    SceneObject* child = test::MakeRect(world(), canvas, "Child", {100, 200}, {10, 10});
    camObj->transform()->SetPosition({0.5f, -0.25f, -10});
    Step();
    Vec3 before = child->transform()->position();
    // Camera x 0.5 plus 100 canvas units, which is 1.0.
    EXPECT_NEAR(before.x, 1.5f, 1e-4f); // follows the camera in camera space
    canvas->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    Step();
    EXPECT_EQ(child->transform()->position(), before);
    camObj->transform()->SetPosition({0, 0, -10}); // a shake: the world canvas does not follow
    Step();
    EXPECT_EQ(child->transform()->position(), before);
    canvas->GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
    Step();
    // Back in camera space the canvas is centred on the camera again, now at x = 0, so the child
    // is at 0 + 1.0.
    EXPECT_NEAR(child->transform()->position().x, 1.0f, 1e-4f);
}

} // namespace
