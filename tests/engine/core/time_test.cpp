/*
 * Checks how frame time turns into fixed steps and into the values that Time reports, under
 * different time scales and frame lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Stepper : public Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class TimeTest : public test::EngineFixture {};

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto* s = world().CreateObject("S")->AddComponent<Stepper>();
    struct Case {
        float scale;
        double frame;
        int frames;
        int steps;
    };
    // 0.02 s steps of scaled time.
    const Case cases[] = {
        {1.0f, 1.0 / 60, 60, 50},   // 1 s -> 50 steps
        {1.0f, 0.05, 10, 25},       // long frames take several steps each
        {0.25f, 1.0 / 60, 60, 12},  // a quarter of the time (12.5, floor by accumulation)
        {0.0f, 1.0 / 60, 60, 0},    // frozen
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.scale);
        Time::SetTimeScale(k.scale);
        s->steps = 0;
        Step(k.frames, k.frame);
        // The count may be one off: 0.25 s of scaled time holds 12.5 steps, and the half step can
        // fall on either side.
        EXPECT_NEAR(s->steps, k.steps, 1);
    }
    Time::SetTimeScale(1);
}

TEST_F(TimeTest, AStalledFrameCountsAtMostATenth) {
    // The frame delta is capped at 0.1 s while the real clock takes the full 5 s. The next frame
    // is below the cap, so it passes unchanged, and 0.04 * 0.5 gives 0.02.
    Step(1, 5.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9);
    Time::SetTimeScale(0.5f);
    Step(1, 0.04);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
    Time::SetTimeScale(1);
    EXPECT_EQ(Time::frameCount(), 2);
}

} // namespace
