/*
 * Checks small helpers for colour text, decimal digits, frame times and accelerometer readings
 * against values worked out by hand. The colour and math tests just call functions and, where a
 * warning matters, count it in a log capture. The time and acceleration tests plug their own
 * readings into EngineBridge, which is global, so they reset it when they finish.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/helpers/acceleration_helper.h"
#include "framework/helpers/color_helper.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/helpers/math_extension.h"
#include "framework/helpers/time_helper.h"

using Zeph::MathExtension;
using Zeph::Helpers::EngineBridge;

// Each channel is multiplied by 255, cut to an integer and written with at least two hex digits in
// the order red, green, blue, alpha. A channel of 2 gives 510, or 1FE, so the text grows by one
// digit.
TEST(ColorHelper, ChannelsAreTruncatedToUpperCaseHex) {
    struct Case {
        eng::Color color;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "#FF0000FF"},
        {{0, 0.5f, 1, 1}, "#007FFFFF"},          // 127.5 truncates to 127
        {{0.01f, 0.02f, 0.03f, 0}, "#02050700"}, // 2.55, 5.1, 7.65
        {{2, 0, 0, 1}, "#1FE0000FF"},           // out of range: written as it comes
    };
    for (const Case& c : cases) EXPECT_EQ(Zeph::ColorHelper::GetOctonaryByColor(c.color), c.text);
}

TEST(MathExtension, GetDigitsStaysWithin32Bits) {
    struct Case {
        int digits, expected;
    };
    // The ninth power of ten is the largest that fits a signed 32-bit int, so 10 gives the same
    // result as 9. Negative counts act as 0.
    const Case cases[] = {{-3, 1}, {0, 1}, {1, 10}, {4, 10000}, {9, 1000000000}, {10, 1000000000}};
    eng::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(MathExtension::GetDigits(c.digits), c.expected) << c.digits;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "GetDigits"), 1);
}

TEST(MathExtension, CutGoesTowardMinusInfinityAndOnlyFloatsAreNumbers) {
    EXPECT_EQ(MathExtension::ToDecimalUnRound(1.239f, 2), 1.23f);
    // -12.5 goes down to -13; cutting toward zero would give -1.2.
    EXPECT_EQ(MathExtension::ToDecimalUnRound(-1.25f, 1), -1.3f);
    EXPECT_EQ(MathExtension::ToDecimalUnRound(2.567, 1), 2.5f);
    // With 0 digits the value comes back whole, not cut to 1.
    EXPECT_EQ(MathExtension::ToDecimalUnRound(1.5f, 0), 1.5f);
    // -1 is the answer for an input that isn't floating point, including a std::any that holds an
    // int or nothing.
    EXPECT_EQ(MathExtension::ToDecimalUnRound(5, 2), -1);
    EXPECT_EQ(MathExtension::ToDecimalUnRound(std::any(1.239f), 2), 1.23f);
    EXPECT_EQ(MathExtension::ToDecimalUnRound(std::any(5), 2), -1);
    EXPECT_EQ(MathExtension::ToDecimalUnRound(std::any(), 2), -1);
}

TEST(MathExtension, RoundingSendsHalvesToEvenAndKeepsDigitsInRange) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // 0.125 and 0.375 are exact in binary, so they are true halves at two digits: 12.5 goes to the
    // even 12 and 37.5 to the even 38.
    const Case cases[] = {
        {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {-0.125f, 2, -0.12f},
        {1.26f, 1, 1.3f},   {1.5f, 0, 1.5f},    {2.71828f, 4, 2.7183f},
    };
    for (const Case& c : cases) EXPECT_EQ(MathExtension::ToDecimalRound(c.value, c.digits), c.expected) << c.value;
    EXPECT_EQ(MathExtension::ToDecimalRound(7, 1), -1);

    eng::LogCapture log;
    EXPECT_EQ(MathExtension::ToDecimalRound(1.25f, -1), 1.25f); // as digits 0
    EXPECT_EQ(MathExtension::ToDecimalRound(0.1f, 16), 0.1f);  // as digits 15
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "ToDecimalRound"), 2);
}

TEST(TimeHelper, FrameTimesInWholeMillisecondsFromTheEngineClock) {
    EngineBridge::Reset();
    eng::Time::Reset();
    eng::Time::SetTimeScale(0.5f);
    // The frame lasts 33.9 ms. The scale of 0.5 applies only to the scaled time, and the unscaled
    // one is cut to 33.
    eng::Time::BeginFrame(0.0339);
    EXPECT_EQ(Zeph::TimeHelper::DeltaTime2MilliSecond(), 16); // 16.95 truncated
    EXPECT_EQ(Zeph::TimeHelper::UnscaleDeltaTime2MilliSecond(), 33);
    eng::Time::Reset();

    EngineBridge bridge; // a plugged-in clock wins
    bridge.unscaledDeltaTime = [] { return 0.05f; };
    EngineBridge::Set(bridge);
    EXPECT_EQ(Zeph::TimeHelper::UnscaleDeltaTime2MilliSecond(), 50);
    // Only the unscaled hook was given a value, so scaled time is 0 after the clock's reset.
    EXPECT_EQ(Zeph::TimeHelper::DeltaTime2MilliSecond(), 0);
    EngineBridge::Reset();
}

TEST(AccelerationHelper, CalibratedReadingPointsStraightDown) {
    // The readings include (0, 0, 1), exactly opposite to the target, where the turn has no unique
    // axis, and vectors that aren't of unit length.
    const eng::Vec3 readings[] = {{0, 0, -1}, {0, -1, 0}, {0.6f, 0, -0.8f}, {0, 0, 1}, {0.3f, -2, 0.5f}};
    for (eng::Vec3 reading : readings) {
        EngineBridge bridge;
        bridge.acceleration = [reading] { return reading; };
        // Calibration takes no argument and gets its reading through the bridge, so the bridge
        // must be in place first.
        EngineBridge::Set(bridge);
        eng::Quat calibration = Zeph::AccelerationHelper::CalibrateAcclerometer();
        eng::Vec3 fixed = Zeph::AccelerationHelper::FixAcceleration(reading, calibration);
        EXPECT_NEAR(fixed.x, 0, 1e-5f) << reading.x << "," << reading.y << "," << reading.z;
        EXPECT_NEAR(fixed.y, 0, 1e-5f);
        // A rotation keeps the length, so the whole reading ends up along -z.
        EXPECT_NEAR(fixed.z, -reading.Length(), 1e-5f);
    }
    EngineBridge::Reset(); // desktop reading (0, 0, -1): calibration changes nothing
    eng::Vec3 raw{0.1f, 0.2f, 0.3f};
    eng::Vec3 fixed = Zeph::AccelerationHelper::FixAcceleration(raw, Zeph::AccelerationHelper::CalibrateAcclerometer());
    EXPECT_NEAR((fixed - raw).Length(), 0, 1e-6f);
}
