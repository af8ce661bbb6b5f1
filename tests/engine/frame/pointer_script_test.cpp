#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/frame/pointer_script.h"

using namespace eng;

namespace {

// A script path that names a device or a huge file is refused quickly, not read forever.
TEST(PointerScriptFile, EndlessOrHugeInputIsRefused) {
    auto big = std::filesystem::temp_directory_path() / ("ricochet_big_script_" + std::to_string(::getpid()));
    {
        std::ofstream out(big);
        for (int i = 0; i < 200000; ++i) out << "0.5 tap 10 10\n";  // about 2.8 MB
    }
    // A device is not even read; a file is read no further than the limit.
    for (auto [file, says] : {std::pair<std::string, const char*>{"/dev/zero", "is a device"},
                              {big.string(), "larger than 1 MiB"}}) {
        SCOPED_TRACE(file);
        auto start = std::chrono::steady_clock::now();
        PointerScript script;
        std::string error;
        EXPECT_FALSE(script.Load(file, error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    std::filesystem::remove(big);
}

} // namespace
