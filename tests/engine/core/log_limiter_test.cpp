#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/log_limiter.h"

using namespace eng;

namespace {

TEST(LogLimiter, AFewThenACountEachPeriodThenAFreshBurstAfterQuiet) {
    double now = 0;
    LogCapture log;
    {
        LogLimiter limiter("Host", 3, 1.0, [&] { return now; });
        // A flood: 100 every quarter of a second for two seconds.
        for (int tick = 0; tick < 8; ++tick, now += 0.25)
            for (int i = 0; i < 100; ++i) limiter.Warning("bad line " + std::to_string(tick * 100 + i));
        EXPECT_EQ(log.Count(LogLevel::Warning, "bad line"), 3 + 1); // the burst, and one count quoting the latest
        EXPECT_EQ(log.Count(LogLevel::Warning, "held back"), 1);
        EXPECT_TRUE(log.Contains("Host: 397 more warnings like these were held back; the latest: bad line 399"));

        // Quiet for longer than the period: the held-back count is written first, then a new
        // burst shows the next warnings as they come.
        now += 5;
        limiter.Warning("later");
        limiter.Warning("later");
        EXPECT_EQ(log.Count(LogLevel::Warning, "held back"), 2);
        EXPECT_EQ(log.Count(LogLevel::Warning, "later"), 2);
        for (int i = 0; i < 5; ++i) limiter.Warning("tail");
    }
    // What was still held back is written when the limiter goes.
    EXPECT_TRUE(log.Contains("Host: 4 more warnings like these were held back; the latest: tail"));
}

TEST(LogLimiter, AClockThatGoesBackStartsAfresh) {
    double now = 10;
    LogCapture log;
    LogLimiter limiter("Host", 2, 1.0, [&] { return now; });
    for (int i = 0; i < 5; ++i) limiter.Warning("first");
    now = 0; // a new session in the same process
    limiter.Warning("second");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Host: 3 more"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "second"), 1);
}

} // namespace
