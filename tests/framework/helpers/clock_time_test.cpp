/*
 * Checks ClockTime, a time held as hours, minutes, seconds and milliseconds. The lower three units
 * are kept in their normal range by carrying into the next one, and hours take what is left, so a
 * negative time shows only in the hours. Construction, setters and subtraction share this rule,
 * which the countdown test then relies on frame by frame.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/helpers/clock_time.h"

using Zeph::ClockTime;

namespace {
struct Hmsm {
    int32_t h, m, s, ms;
};
void ExpectTime(const ClockTime& t, Hmsm e) {
    EXPECT_EQ(t.Hours(), e.h);
    EXPECT_EQ(t.Minutes(), e.m);
    EXPECT_EQ(t.Seconds(), e.s);
    EXPECT_EQ(t.Milliseconds(), e.ms);
}
} // namespace

TEST(ClockTime, ConstructionNormalisesWithFloorDivision) {
    struct Case {
        Hmsm in, out;
    };
    // Floor division keeps remainders positive: -1 ms becomes 999 ms with a borrow of one second,
    // which ripples up to hour -1. Likewise -61 s is 59 s with a borrow of two minutes.
    const Case cases[] = {
        {{0, 0, 59, 1500}, {0, 1, 0, 500}},
        {{0, 0, 10, 0}, {0, 0, 10, 0}},
        {{0, 0, 0, -1}, {-1, 59, 59, 999}},
        {{1, -1, 0, 0}, {0, 59, 0, 0}},
        {{0, 125, 0, 0}, {2, 5, 0, 0}},
        {{0, 0, -61, 0}, {-1, 58, 59, 0}},
        {{0, 59, 59, 1000}, {1, 0, 0, 0}}, // a carry that ripples up every unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.h << ":" << c.in.m << ":" << c.in.s << "." << c.in.ms);
        ExpectTime(ClockTime(c.in.h, c.in.m, c.in.s, c.in.ms), c.out);
    }
    // 3723999 ms is 3600000 + 120000 + 3000 + 999, hence 1:02:03.999.
    ExpectTime(ClockTime(int64_t(3723999)), {1, 2, 3, 999});
    ExpectTime(ClockTime(int64_t(-1)), {-1, 59, 59, 999});
    ExpectTime(ClockTime((int64_t(1) << 32) + 5), {0, 0, 0, 5}); // low 32 bits only
    ExpectTime(ClockTime(ClockTime(0, 0, 0, -1)), {-1, 59, 59, 999});
}

TEST(ClockTime, SettersReplaceTheirUnitAndCarry) {
    ClockTime t(1, 30, 0, 0);
    // 125 replaces the 30 minutes and splits into 2 h 5 min; the 2 is added to the hour already
    // there, giving 3.
    t.SetMinutes(125);
    ExpectTime(t, {3, 5, 0, 0});
    t.SetSeconds(-1);
    ExpectTime(t, {3, 4, 59, 0});
    t.SetMilliseconds(2500);
    ExpectTime(t, {3, 5, 1, 500});
    // Hours have no unit above them, so the value is stored as given and the other units stay.
    t.SetHours(-3);
    ExpectTime(t, {-3, 5, 1, 500});
}

TEST(ClockTime, SubtractionBorrowsAcrossZero) {
    struct Case {
        Hmsm from;
        int32_t minusMs;
        Hmsm out;
        bool over;
    };
    // Time is over at exactly zero as well as below it: 16 - 16 counts, and so does 10 - 16, which
    // is -6 ms written as -1:59:59.994. Subtracting a negative amount adds time.
    const Case cases[] = {
        {{0, 0, 1, 0}, 16, {0, 0, 0, 984}, false},
        {{0, 0, 0, 10}, 16, {-1, 59, 59, 994}, true},
        {{0, 0, 0, 16}, 16, {0, 0, 0, 0}, true},
        {{1, 0, 0, 0}, 1, {0, 59, 59, 999}, false},
        {{0, 0, 0, 0}, -61001, {0, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        ClockTime from(c.from.h, c.from.m, c.from.s, c.from.ms);
        ClockTime left = from - c.minusMs;
        ExpectTime(left, c.out);
        EXPECT_EQ(left.IsTimeOver(), c.over);
        // The 32-bit and 64-bit overloads must agree.
        EXPECT_EQ(from - int64_t(c.minusMs), left);
    }
    ExpectTime(ClockTime(2, 0, 0, 0) - ClockTime(0, 59, 59, 999), {1, 0, 0, 1});
    // One hour short of 5 s: the hour is -1 and the 5 s stay positive, for a total of -3595 s.
    ExpectTime(ClockTime(0, 0, 5, 0) - ClockTime(1, 0, 0, 0), {-1, 0, 5, 0});
}

TEST(ClockTime, CountdownStopsExactlyAtZero) {
    // Ten seconds counted down by 16 ms frames through the milliseconds rule.
    ClockTime t(0, 0, 10, 0);
    int frames = 0;
    while (!t.IsTimeOver()) {
        // Below 16 ms the argument turns negative and the setter borrows a second, which is what
        // moves the whole clock down.
        t.SetMilliseconds(t.Milliseconds() - 16);
        ++frames;
    }
    // 10000 / 16 is 625 with no remainder, so the last frame lands on zero and does not pass it.
    EXPECT_EQ(frames, 625);
    ExpectTime(t, {0, 0, 0, 0});
}

TEST(ClockTime, TotalsAndText) {
    ClockTime t(1, 2, 3, 999);
    // The 999 ms are dropped, not rounded up to 3724.
    EXPECT_EQ(t.TimeToSeconds(), 3723);
    EXPECT_EQ(t.TimeToMilliSecond(), 3723999);
    EXPECT_TRUE(ClockTime::ZeroTime().IsTimeOver());
    EXPECT_EQ(ClockTime(600, 0, 0, 0).TimeToMilliSecond(), int64_t(2160000000)); // past 32 bits, still exact
    EXPECT_EQ(ClockTime(0, 0, 10, 0).ToString(), "[ClockTime: Hour=0, Minute=0, Second=10, MilliSecond=0]");
    EXPECT_EQ(ClockTime(0, 0, 0, -1).ToString(), "[ClockTime: Hour=-1, Minute=59, Second=59, MilliSecond=999]");
}
