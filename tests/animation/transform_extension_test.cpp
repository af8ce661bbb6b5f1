/*
 * Puts the eight call forms of TransformExtension::Zoom through one scenario: a factor or an end
 * scale, with or without delay and handler. Each case disturbs the scale after the call, pauses
 * the animation clock, then lets the run finish, so start value, clock and callback are checked
 * together.
 */
#include "animation/transform_extension.h"

#include <gtest/gtest.h>

#include "anim_test_support.h"

using eng::Vec3;

namespace {

class TransformExtensionTest : public test::AnimFixture {};

TEST_F(TransformExtensionTest, ZoomScalesFromTheValueAtTheCallOnTheAnimationClock) {
    struct Case {
        const char* name;
        bool byTimes;
        float delay;
        bool withHandler;
    } cases[] = {{"times", true, 0, false},          {"times, handler", true, 0, true},
                 {"times, delay", true, 0.2f, false}, {"times, delay, handler", true, 0.2f, true},
                 {"scale", false, 0, false},          {"scale, handler", false, 0, true},
                 {"scale, delay", false, 0.2f, false}, {"scale, delay, handler", false, 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Transform* tf = MakeTarget();
        tf->SetLocalScale({1.5f, 1.5f, 1});
        int calls = 0;
        AnimCallback h = [&] { ++calls; };
        const Vec3 end(3, 3, 2); // also 2 times (1.5, 1.5, 1)
        eng::RoutineHandle r;
        // A case without delay uses the overload that has no delay parameter, instead of passing
        // 0.
        if (c.byTimes) {
            if (c.delay > 0) r = c.withHandler ? TransformExtension::Zoom(tf, 2.0f, 0.3f, c.delay, h)
                                               : TransformExtension::Zoom(tf, 2.0f, 0.3f, c.delay);
            else r = c.withHandler ? TransformExtension::Zoom(tf, 2.0f, 0.3f, h) : TransformExtension::Zoom(tf, 2.0f, 0.3f);
        } else {
            if (c.delay > 0) r = c.withHandler ? TransformExtension::Zoom(tf, end, 0.3f, c.delay, h)
                                               : TransformExtension::Zoom(tf, end, 0.3f, c.delay);
            else r = c.withHandler ? TransformExtension::Zoom(tf, end, 0.3f, h) : TransformExtension::Zoom(tf, end, 0.3f);
        }
        ASSERT_TRUE(r);
        // Changed during the delay (or before the first frame): the start captured at the
        // call still wins.
        tf->SetLocalScale({9, 9, 9});
        PauseGame(true); // the animation clock stops
        Step(30);
        if (c.delay == 0) {
            // 0.3 s is 18 frames, so the step taken at the call is 1.5 / 18. The tween keeps
            // writing this value while paused, which replaces the 9; a delayed case has written
            // nothing yet and is not checked.
            EXPECT_NEAR(tf->localScale().x, 1.5f + 1.5f / 18, 1e-3f) << "only the first step";
        }
        PauseGame(false);
        StepSeconds(c.delay);
        Step(9); // half of 0.3 s
        // Half of the way from 1.5 to 3 is 2.25. One frame is worth 0.083, which the tolerance of
        // 0.1 covers.
        EXPECT_NEAR(tf->localScale().x, 2.25f, 0.1f) << "from the scale at the call, give or take a frame";
        Step(12);
        EXPECT_EQ(tf->localScale(), end);
        EXPECT_EQ(calls, c.withHandler ? 1 : 0);
        EXPECT_FALSE(r.IsRunning());
    }
}

} // namespace
