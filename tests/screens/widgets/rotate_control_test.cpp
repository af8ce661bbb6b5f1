/*
 * Checks transforms that turn at a steady speed on a chosen clock, started and stopped by calls,
 * by _auto or by a hold button. Thirty frames are half a second, so the ray at 60 degrees a second
 * gains 30 and the one at -30 loses 15. The expected angles are sums of such halves.
 */
#include "screens/widgets/rotate_control.h"

#include <gtest/gtest.h>

#include "screens/widgets/rotate_control_button.h"
#include "widget_test_support.h"

namespace {

class RotateControlTest : public test::WidgetFixture {
protected:
    // Two rays turning opposite ways at 60 and -30 degrees a second.
    RotateControl* MakeControl(bool autoRun, TimeType clock) {
        eng::SceneObject* o = MakeInactive("Rays");
        // Each call replaces both pointers, so the tests read the rays of the newest control.
        rayA = world().CreateObject("A", o)->transform();
        rayB = world().CreateObject("B", o)->transform();
        auto* rc = o->AddComponent<RotateControl>();
        rc->_rotateObjs = {{rayA, 60}, {rayB, -30}};
        rc->_timeType = clock;
        rc->_auto = autoRun;
        o->SetActive(true);
        return rc;
    }
    eng::Transform* rayA = nullptr;
    eng::Transform* rayB = nullptr;
};

TEST_F(RotateControlTest, TurnsOnlyWhileRegistered) {
    RotateControl* idle = MakeControl(false, TimeType::UnScale);
    Step(30);
    EXPECT_EQ(Z(rayA), 0.0f) << "without _auto nothing turns until Run";
    idle->Run();
    Step(30);
    EXPECT_NEAR(Z(rayA), 30, 0.05f);
    EXPECT_NEAR(Z(rayB), -15, 0.05f);
    idle->Stop();
    Step(30);
    EXPECT_NEAR(Z(rayA), 30, 0.05f);

    // A second control with fresh rays at 0, so the 30 below is all its own and not left from the
    // first.
    MakeControl(true, TimeType::UnScale);
    Step(30);
    EXPECT_NEAR(Z(rayA), 30, 0.05f) << "_auto turns from creation";
}

TEST_F(RotateControlTest, PausedGameStopsOnlyTheGameClock) {
    // Only the unscaled clock goes on in a pause: half a second still gives 30 degrees, while the
    // two scaled clocks give 0.
    for (auto [clock, expected] : {std::pair{TimeType::UnScale, 30.0f}, std::pair{TimeType::Game, 0.0f},
                                   std::pair{TimeType::Animation, 0.0f}}) {
        SCOPED_TRACE(int(clock));
        MakeControl(true, clock);
        PauseGame(true);
        Step(30);
        EXPECT_NEAR(Z(rayA), expected, 0.05f);
        PauseGame(false);
        // The parent is the control's object, so both rays go with it and the next case starts
        // clean.
        eng::Destroy(rayA->sceneObject()->parent());
        Step();
    }
}

TEST_F(RotateControlTest, ButtonHoldsItWhilePressedAndFocusReleases) {
    RotateControl* rc = MakeControl(true, TimeType::UnScale);
    auto* button = world().CreateObject("Button")->AddComponent<RotateControlButton>();
    button->_rotate = rc;
    Step(30);
    button->Down();
    Step(30);
    EXPECT_NEAR(Z(rayA), 30, 0.05f) << "held";
    // The button is still down here, yet turning resumes: 30 before the hold, none during it, and
    // 30 more now.
    button->OnApplicationFocus(true);
    Step(30);
    EXPECT_NEAR(Z(rayA), 60, 0.05f) << "regaining focus counts as a release";
    button->Down();
    button->Up();
    // With two entries the ray would gain 60 in this half second and end at 120, not 90.
    button->Up(); // registering twice keeps one entry
    Step(30);
    EXPECT_NEAR(Z(rayA), 90, 0.05f);
}

} // namespace
