#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable; tests that check log lines use LogCapture.
    eng::Log::SetConsole(std::getenv("RICOCHET_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
