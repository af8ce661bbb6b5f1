/*
 * Checks how two sets of clocks, the global ::TimeManager and the one in Zeph, derive their frame
 * times from the engine's. The tests set static scale factors or the engine's own time scale, step
 * one frame of known length and compare what the clocks read with the product of the factors. The
 * factors are static and outlive a test, so the fixture puts them back to 1 afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/time_manager.h"
#include "support/engine_fixture.h"

namespace {

class TimeManagerTest : public test::EngineFixture {
protected:
    void TearDown() override {
        ::TimeManager::TimeScale = ::TimeManager::DeltaTimeScale = ::TimeManager::AnimDeltaTimeScale = 1;
        Zeph::TimeManager::TimeScale = Zeph::TimeManager::AnimTimeScale = Zeph::TimeManager::GameTimeScale = 1;
        EngineFixture::TearDown();
    }
    static constexpr float kFrame = 0.05f;
};

} // namespace

TEST_F(TimeManagerTest, PausingStopsGameAndAnimationClocksButNotTheUnscaledOne) {
    ::TimeManager::DeltaTimeScale = 0;
    ::TimeManager::AnimDeltaTimeScale = 0;
    Step(1, kFrame);
    EXPECT_EQ(::TimeManager::DeltaTime(), 0);
    EXPECT_EQ(::TimeManager::AnimDeltaTime(), 0);
    EXPECT_EQ(::TimeManager::FixedDeltaTime(), 0);
    EXPECT_FLOAT_EQ(::TimeManager::UnscaleDeltaTime(), kFrame);
}

TEST_F(TimeManagerTest, TheEngineScaleSlowsEveryGameClockButNotTheFrameworksUnscaledOne) {
    eng::Time::SetTimeScale(0.25f);
    Step(1, kFrame);
    // The global unscaled clock follows the engine's scale, 0.05 * 0.25 = 0.0125, while the Zeph
    // one keeps the full 0.05.
    const float slowed = kFrame * 0.25f;
    EXPECT_FLOAT_EQ(::TimeManager::UnscaleDeltaTime(), slowed);
    EXPECT_FLOAT_EQ(::TimeManager::DeltaTime(), slowed);
    EXPECT_FLOAT_EQ(::TimeManager::AnimDeltaTime(), slowed);
    EXPECT_FLOAT_EQ(Zeph::TimeManager::UnScaleDeltaTime(), kFrame);
    EXPECT_FLOAT_EQ(Zeph::TimeManager::GameDeltaTime(), slowed);
    EXPECT_FLOAT_EQ(Zeph::TimeManager::AnimDeltaTime(), slowed);
}

TEST_F(TimeManagerTest, TheTwoEnumerationsNumberTheClocksDifferently) {
    // Distinct factors so that each clock reads a different value.
    ::TimeManager::TimeScale = 2;
    ::TimeManager::DeltaTimeScale = 0.5f;
    ::TimeManager::AnimDeltaTimeScale = 0.25f;
    Zeph::TimeManager::TimeScale = 2;
    Zeph::TimeManager::GameTimeScale = 0.5f;
    Zeph::TimeManager::AnimTimeScale = 0.25f;
    Step(1, kFrame);
    // The factors multiply: game is 0.05 * 2 * 0.5 = 0.05 and anim is 0.05 * 2 * 0.25 = 0.025. The
    // unscaled clocks ignore them.
    const float unscaled = kFrame, game = kFrame, anim = kFrame * 0.5f;
    struct Case {
        int number;
        float game, framework;
    };
    // Numbers 1 and 2 swap meaning between the enumerations, so casting one to the other picks the
    // wrong clock. The numbers 3 and -1 match no clock and read as 0.
    for (Case c : {Case{0, unscaled, unscaled}, Case{1, game, anim}, Case{2, anim, game}, Case{3, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.number);
        EXPECT_FLOAT_EQ(::TimeManager::GetDeltaTime(static_cast<::TimeType>(c.number)), c.game);
        EXPECT_FLOAT_EQ(Zeph::TimeManager::GetDeltaTime(static_cast<Zeph::TimeType>(c.number)), c.framework);
    }
    EXPECT_FLOAT_EQ(::TimeManager::FixedDeltaTime(), eng::Time::fixedDeltaTime());
}
