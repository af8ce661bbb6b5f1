#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#ifdef RICOCHET_WIRE_GAME
#include "game/assembly/game_wiring.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef RICOCHET_WIRE_GAME
    // The game's tests run on the game's own wiring.
    ConnectGame();
#endif
    // Keep test output readable; tests that check log lines use LogCapture.
    eng::Log::SetConsole(std::getenv("RICOCHET_TEST_LOG") != nullptr);
    // The default data folder follows XDG_DATA_HOME: whatever a test leaves on the default
    // (a platform layer, a game it starts) writes into this run's own folder, never into the
    // player's. Tests of the default itself set the variables they need.
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("ricochet_test_data_" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create the tests' data folder %s: %s\n", data.c_str(), ec.message().c_str());
        return 1;
    }
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(data, ec);
    return result;
}
