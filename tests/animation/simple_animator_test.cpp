/*
 * Plays the ready-made animations of the SimpleAnimator singleton and checks their timing, end
 * values and handles. Each Play call takes its first step at once, so the step counts below are
 * one short of the frames they stand for. Durations are not read from the animator but written
 * into the tests as frames of 1/60 s, so changing one there means changing the counts here.
 */
#include "animation/simple_animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim_test_support.h"

using eng::Vec3;

namespace {

// Signed turn about z from `fromDeg` to the transform's rotation, in (-180, 180].
float TurnFrom(float fromDeg, const eng::Transform* tf) {
    // Adding 540 keeps the sum positive for fmod. From 10 to 290.4: 820.4 mod 360 = 100.4, less
    // 180 gives -79.6, a clockwise turn.
    float d = std::fmod(tf->localEulerAngles().z - fromDeg + 540.0f, 360.0f) - 180.0f;
    return d == -180.0f ? 180.0f : d;
}

class SimpleAnimatorTest : public test::AnimFixture {
protected:
    // The reset comes before the base set-up, so a test does not go on with the instance of the
    // one before it.
    void SetUp() override {
        SimpleAnimator::ResetForTesting();
        AnimFixture::SetUp();
    }
    SimpleAnimator& anim() { return *SimpleAnimator::Instance(); }
};

TEST_F(SimpleAnimatorTest, TimeSlowCallsBackAfterHalfASecondOfRealTime) {
    // 0.1 lies below the slow value of 0.25, so in that case the scale has to rise to it, in the
    // same real time.
    for (float startScale : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(startScale);
        eng::Time::SetTimeScale(startScale);
        PauseGame(true);
        const long startedAt = eng::Time::frameCount();
        long calledAt = -1;
        float scaleAtCall = -1;
        anim().PlayTimeSlow([&] {
            calledAt = eng::Time::frameCount();
            scaleAtCall = eng::Time::timeScale();
        });
        Step(20);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.25f) << "held while waiting";
        StepSeconds(0.5);
        ASSERT_NE(calledAt, -1);
        EXPECT_NEAR(double(calledAt - startedAt), 30.0, 2.0);
        EXPECT_FLOAT_EQ(scaleAtCall, 0.25f);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.25f) << "not put back by the animation";
    }

    // Stopping the first step drops the callback; the delay forwarder ignores the paused clock.
    eng::Time::SetTimeScale(1);
    bool slowCalled = false, delayCalled = false;
    anim().StopAnim(anim().PlayTimeSlow([&] { slowCalled = true; }));
    // The game is still paused from the loop above, so this delay could not end if it followed the
    // Game clock.
    anim().PlayDelayAnim(0.5f, TimeType::Game, [&] { delayCalled = true; });
    StepSeconds(1);
    EXPECT_FALSE(slowCalled);
    EXPECT_TRUE(delayCalled);
}

TEST_F(SimpleAnimatorTest, BossShakesReachTheirSideAndEndAtTheOriginalPosition) {
    using Shake = SimpleAnimator::AnimHandle (SimpleAnimator::*)(eng::Transform*, Vec3);
    struct Case {
        Shake play;
        Vec3 offset;
    } cases[] = {{&SimpleAnimator::PlayBossTopShake, {0, 7, 0}},
                 {&SimpleAnimator::PlayBossBottomShake, {0, -7, 0}},
                 {&SimpleAnimator::PlayBossLeftShake, {-7, 0, 0}},
                 {&SimpleAnimator::PlayBossRightShake, {7, 0, 0}}};
    const Vec3 original(1, 2, 0);
    for (const Case& c : cases) {
        // Gives each side its own number in the trace: 70, -70, -7 and 7.
        SCOPED_TRACE(c.offset.x + 10 * c.offset.y);
        eng::Transform* boss = MakeTarget("Boss");
        boss->SetLocalPosition(original);
        (anim().*c.play)(boss, original);
        Step(2); // the third step of 0.05 s lands on the side
        EXPECT_EQ(boss->localPosition(), original + c.offset);
        Step(3);
        EXPECT_EQ(boss->localPosition(), original);
    }

    // A hit while shaking: stop the first leg, shake again from where the boss is.
    for (int interruptAfter : {1, 3}) { // during the push, during the way back
        SCOPED_TRACE(interruptAfter);
        eng::Transform* boss = MakeTarget("Boss");
        boss->SetLocalPosition(original);
        auto first = anim().PlayBossTopShake(boss, original);
        Step(interruptAfter);
        anim().StopAnim(first);
        // Starts away from the rest position but is given the original one, which is where it must
        // end.
        anim().PlayBossLeftShake(boss, original);
        Step(1);
        EXPECT_NE(boss->localPosition(), original);
        Step(10);
        EXPECT_EQ(boss->localPosition(), original);
    }
}

TEST_F(SimpleAnimatorTest, BossBloodMovesAtOnceSlowerWhenReverting) {
    // The frame counts are 0.7 s and 0.2 s at 60 frames a second.
    for (auto [revert, frames] : {std::pair{true, 42}, std::pair{false, 12}}) {
        SCOPED_TRACE(revert);
        auto* bar = world().CreateObject("Bar")->AddComponent<eng::Image>();
        bool done = false;
        anim().PlayBossBlood(bar, 0.0f, revert, [&] { done = true; });
        EXPECT_LT(bar->fillAmount(), 1.0f) << "does not wait for its 0.7 delay";
        // For 42 frames: 20 steps and the one at the start make 21, half of the run. The 22 that
        // follow go one frame past its end.
        Step(frames / 2 - 1); // with the start step, half way
        EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
        Step(frames / 2 + 1);
        EXPECT_TRUE(done);
        EXPECT_EQ(bar->fillAmount(), 0.0f);
    }
}

TEST_F(SimpleAnimatorTest, ShellShowGivesTwoHandlesThatStopBothGrowths) {
    eng::Transform* shell = MakeTarget("Shell");
    eng::Transform* trail = MakeTarget("Trail");
    shell->SetLocalScale({0, 0, 0});
    trail->SetLocalScale({0, 0, 0});
    auto handles = anim().PlayShellShow(shell, trail);
    ASSERT_TRUE(handles[0]);
    ASSERT_TRUE(handles[1]);
    EXPECT_NE(handles[0], handles[1]);
    Step(4);
    anim().StopAnims({handles[0], SimpleAnimator::AnimHandle{}, handles[1]}); // an empty one is skipped
    const float grown = shell->localScale().x;
    EXPECT_GT(grown, 0.1f);
    EXPECT_LT(grown, 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(shell->localScale().x, grown);
    // Both grow from 0 at the same rate and are stopped together, so one value serves for both.
    EXPECT_EQ(trail->localScale().x, grown);
}

TEST_F(SimpleAnimatorTest, ButtonRotationTurnsTheChosenWayAndBackTheShortWay) {
    for (bool isRight : {true, false}) {
        SCOPED_TRACE(isRight);
        eng::Transform* button = MakeTarget("Button");
        const eng::Quat rest = eng::Quat::AngleZ(10);
        button->SetLocalRotation(rest);
        anim().PlayButtonRotate(button, rest, isRight);
        // Four steps with the one at the start. The expected 79.6 is 4/9 of 179 degrees, and on
        // the way back 179 - 79.6 leaves 99.4. Ending at 179 instead of 180 keeps the short way
        // back on the side it came from.
        Step(3);
        // Turned about 80 degrees the chosen way: negative (clockwise) when isRight.
        EXPECT_NEAR(TurnFrom(10, button), isRight ? -79.6f : 79.6f, 1.0f);
        Step(10);
        EXPECT_NEAR(TurnFrom(10, button), isRight ? -179.0f : 179.0f, 0.05f);

        anim().PlayButtonRotate(button, rest);
        Step(3);
        // Back the way it came, without crossing the half turn.
        EXPECT_NEAR(TurnFrom(10, button), isRight ? -99.4f : 99.4f, 1.0f);
        Step(10);
        EXPECT_NEAR(button->localEulerAngles().z, 10.0f, 0.05f);
    }
}

} // namespace
