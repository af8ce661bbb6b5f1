/*
 * Checks a port's life: unconnected, connected, swapped for a while and disconnected again. Ports
 * are globals that register by name, so the tests share them and must leave them as the others
 * expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/wiring/port.h"

namespace {

// Ports of this test program only: the framework's tests link no game.
Zeph::Port<int(int)> g_double{"Test.Double"};
// Stays unconnected throughout, because the Unconnected and Verify checks look for its name.
Zeph::Port<void()> g_never{"Test.Never"};

TEST(Port, AnUnconnectedCallIsAnErrorThatReturnsTheDefaultAndVerifyNamesIt) {
    eng::LogCapture log;
    EXPECT_EQ(g_double(4), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Test.Double was called but is not connected"), 1);
    std::vector<std::string> missing = Zeph::Ports::Unconnected();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Test.Never"), missing.end());
}

TEST(Port, ASwapPutsARecorderInAndGivesTheConnectionBack) {
    int heard = 0;
    // The second function answers reachable().
    g_double.Connect([](int v) { return v * 2; }, [] { return true; });
    {
        // The recorder lasts as long as swap does; the end of the block restores the doubling.
        auto swap = g_double.SwapFor([&](int v) { ++heard; return v; });
        EXPECT_EQ(g_double(5), 5);
    }
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(g_double(5), 10);
    EXPECT_TRUE(g_double.reachable());
    // Disconnect again, since the test above needs g_double unconnected in whatever order they
    // run.
    g_double.Connect({});
    EXPECT_FALSE(g_double.reachable());
}

#ifndef NDEBUG
TEST(PortDeathTest, ASceneStartingWithAnUnconnectedPortStopsADebugBuild) {
    // The call runs in a child process, so this one survives.
    EXPECT_DEATH(Zeph::Ports::Verify("the test scene"), "the test scene started with Test.Never not connected");
}
#else
TEST(Port, ASceneStartingWithAnUnconnectedPortLogsInARelease) {
    eng::LogCapture log;
    EXPECT_FALSE(Zeph::Ports::Verify("the test scene"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "the test scene started with Test.Never not connected"), 1);
}
#endif

} // namespace
