/*
 * Checks a shake that tilts an icon in bursts with a rest between them. The icon rests at 20
 * degrees, so tilts are measured from there and a return to 0 would be noticed. MaxTilt looks at
 * the angle after every frame and keeps the largest distance from rest, which lets the tests bound
 * a whole burst or prove that nothing moved.
 */
#include "screens/widgets/shake_anim.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "widget_test_support.h"

namespace {

class ShakeAnimTest : public test::WidgetFixture {
protected:
    ShakeAnim* MakeShake(TimeType clock = TimeType::UnScale) {
        eng::SceneObject* o = MakeInactive("Icon");
        o->transform()->SetLocalRotation(eng::Quat::AngleZ(20));
        auto* s = o->AddComponent<ShakeAnim>();
        s->_timeType = clock;
        o->SetActive(true);
        return s;
    }
    // The widest tilt from the rest rotation seen over the next frames.
    float MaxTilt(ShakeAnim* s, int frames) {
        float m = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            m = std::max(m, std::abs(Z(s->transform()) - 20));
        }
        return m;
    }
};

TEST_F(ShakeAnimTest, ShakesWithinItsRangeThenRestsItsInterval) {
    ShakeAnim* s = MakeShake();
    EXPECT_LT(MaxTilt(s, 120), 1e-3f) << "nothing until Play";
    s->Play();
    // One second: about 0.7 s of shaking, then about 0.3 s of the rest time.
    const float tilt = MaxTilt(s, 60); // 7 legs of about 0.1 s
    EXPECT_GE(tilt, 7.0f - 1e-3f);
    EXPECT_LE(tilt, 10.0f + 1e-3f);
    EXPECT_NEAR(Z(s->transform()), 20, 1e-3f) << "ends at rest";
    // 100 frames are about 1.67 s. With the 0.3 s already rested this stays just short of the 2 s
    // interval.
    EXPECT_LT(MaxTilt(s, 100), 1e-3f) << "resting: 2 s after the shake ended";
    s->Play(); // already playing: the rest time is not reset
    // The next burst is due almost at once. If Play had started the 2 s rest again, this second
    // would show no tilt.
    EXPECT_GT(MaxTilt(s, 60), 7.0f - 1e-3f);
}

TEST_F(ShakeAnimTest, StopKeepsTheTiltResetStraightensDisableDoesBoth) {
    ShakeAnim* s = MakeShake();
    s->Play();
    // Four frames are about 0.07 s, inside the first leg, so the icon is caught while tilted.
    Step(4);
    s->Stop();
    const float tilted = Z(s->transform());
    EXPECT_GT(std::abs(tilted - 20), 1.0f);
    // More than 3 s, longer than the rest, so a burst still waiting would show.
    Step(200);
    EXPECT_EQ(Z(s->transform()), tilted) << "stopped where it was";
    s->Reset();
    EXPECT_NEAR(Z(s->transform()), 20, 1e-3f);

    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject);
        s->Play();
        Step(4);
        if (wholeObject) s->sceneObject()->SetActive(false);
        else s->SetEnabled(false);
        // Read before any frame is stepped: disabling has to straighten the icon within the call
        // itself.
        EXPECT_NEAR(Z(s->transform()), 20, 1e-3f) << "straight at once";
        EXPECT_FALSE(s->inPlaying);
        Step(3);
        EXPECT_NEAR(Z(s->transform()), 20, 1e-3f) << "no shake goes on";
        if (wholeObject) s->sceneObject()->SetActive(true);
        else s->SetEnabled(true);
        EXPECT_LT(MaxTilt(s, 200), 1e-3f) << "enabling does not restart shaking";
    }
}

TEST_F(ShakeAnimTest, FollowsItsClockThroughAPause) {
    for (auto [clock, moves] : {std::pair{TimeType::UnScale, true}, std::pair{TimeType::Game, false}}) {
        SCOPED_TRACE(int(clock));
        ShakeAnim* s = MakeShake(clock);
        s->Play();
        Step(3);
        PauseGame(true);
        const float before = Z(s->transform());
        Step(3);
        // Exact comparison is intended: on the stopped game clock the angle must not change at
        // all.
        EXPECT_EQ(Z(s->transform()) != before, moves);
        PauseGame(false);
        eng::Destroy(s->sceneObject());
        Step();
    }
}

} // namespace
