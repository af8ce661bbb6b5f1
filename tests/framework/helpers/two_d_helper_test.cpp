/*
 * Checks 2D helpers against hand-computed results: sorting a normal into a direction class,
 * turning vectors into angles and rotations, and testing world points against the screen. The
 * first two tests need no setup. The screen test depends on the global bridge and screen size, so
 * it sets both first and resets the bridge at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/helpers/two_d_helper.h"

using eng::Vec2;
using Zeph::TwoDDirection;
using Zeph::TwoDHelper;
using Zeph::Helpers::EngineBridge;

// A component counts as positive from 0.01 up, as negative from -0.01 down, and as zero only when
// it equals 0. Values in the gaps fit no class, so (0.009, 1) gives None although it points almost
// straight up.
TEST(TwoDHelper, DirectionClassesUseTheHundredthThreshold) {
    struct Case {
        Vec2 normal;
        TwoDDirection expected;
    };
    const Case cases[] = {
        {{0, 1}, TwoDDirection::Upper},
        {{0.01f, 0.01f}, TwoDDirection::UpperRight},
        {{1, 0}, TwoDDirection::Right},
        {{0.5f, -0.01f}, TwoDDirection::LowerRight},
        {{0, -1}, TwoDDirection::Lower},
        {{-0.7f, -0.7f}, TwoDDirection::LowerLeft},
        {{-0.01f, 0}, TwoDDirection::Left},
        {{-1, 1}, TwoDDirection::UpperLeft},
        {{0, 0}, TwoDDirection::None},
        {{0.009f, 1}, TwoDDirection::None},   // tiny but not zero: no class
        {{-1, -0.005f}, TwoDDirection::None},
        {{-0.0f, 1}, TwoDDirection::Upper},   // negative zero is zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoDHelper::Get2DDirection(c.normal), c.expected) << c.normal.x << "," << c.normal.y;
}

TEST(TwoDHelper, AnglesDirectionsAndRotations) {
    struct Case {
        Vec2 dir;
        float angle;
    };
    // Degrees run counterclockwise from +x, negative below the axis, and the length of the vector
    // doesn't matter.
    const Case cases[] = {{{1, 0}, 0}, {{0, 2}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, 1}, 45}};
    for (const Case& c : cases) EXPECT_NEAR(TwoDHelper::GetAngle(c.dir), c.angle, 1e-4f);
    // The angle is taken from the first point to the second: (1, 3) minus (1, 1) is (0, 2).
    EXPECT_NEAR(TwoDHelper::GetAngle(Vec2(1, 1), Vec2(1, 3)), 90, 1e-4f);
    EXPECT_NEAR(TwoDHelper::GetAngle(-1.0f, -1.0f), -135, 1e-4f);

    // Equal points have no direction, and the zero vector stands for that.
    EXPECT_EQ(TwoDHelper::GetDir({2, 2}, {2, 2}), Vec2(0, 0));
    // The difference (3, 4) has length 5.
    Vec2 d = TwoDHelper::GetDir({1, 1}, {4, 5});
    EXPECT_NEAR(d.x, 0.6f, 1e-6f);
    EXPECT_NEAR(d.y, 0.8f, 1e-6f);

    // The rotation carries +x onto the given direction.
    eng::Vec3 up = TwoDHelper::GetRotation(Vec2(0, 1)) * eng::Vec3(1, 0, 0);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_NEAR(up.y, 1, 1e-6f);
}

TEST(TwoDHelper, InScreenCountsEdgesAndMargins) {
    EngineBridge::Reset();
    eng::Screen::SetSize(1080, 1920); // 100 pixels per world unit, origin at the centre
    EXPECT_TRUE(TwoDHelper::InScreen({5.39f, -9.59f}));
    EXPECT_FALSE(TwoDHelper::InScreen({5.41f, 0}));
    EXPECT_FALSE(TwoDHelper::InScreen({0, -9.61f}));
    // Margins are in pixels: 10 moves the left limit from -5.4 to -5.3, and 20 moves the top one
    // from 9.6 to 9.4.
    TwoDHelper::Margins m{.left = 10, .right = 0, .top = 20, .bottom = 0};
    EXPECT_FALSE(TwoDHelper::InScreen({-5.35f, 0}, m));
    EXPECT_TRUE(TwoDHelper::InScreen({-5.25f, 0}, m));
    EXPECT_FALSE(TwoDHelper::InScreen({0, 9.5f}, m));

    // A plugged-in camera replaces the default mapping; with it the edges map exactly.
    EngineBridge bridge;
    bridge.screenSize = [] { return Vec2(100, 100); };
    bridge.worldToScreen = [](eng::Vec3 w) { return w; };
    EngineBridge::Set(bridge);
    EXPECT_TRUE(TwoDHelper::InScreen({100, 0}));
    EXPECT_TRUE(TwoDHelper::InScreen({0, 100}));
    // The margin pulls the right limit to 99, so 100 is now outside. Points exactly on a pulled-in
    // limit still count, as the next check shows.
    EXPECT_FALSE(TwoDHelper::InScreen({100, 0}, {.right = 1}));
    EXPECT_TRUE(TwoDHelper::InScreen({1, 99}, {.left = 1, .top = 1}));
    EXPECT_FALSE(TwoDHelper::InScreen({0, 50}, {.left = 1}));
    EngineBridge::Reset();
}
