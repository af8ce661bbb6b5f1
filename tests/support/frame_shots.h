#pragma once
// Frames written to PNG from a fixture's engine, for looking at by eye; each fixture picks
// its phone size and folder in SetUp, and the screen size goes back to the standard phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/screen.h"
#include "engine/scene_render/render_system.h"

namespace test {

template <class Fixture>
class FrameShots : public Fixture {
protected:
    void TearDown() override {
        Fixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    // For fixtures that only write frames: skips the test unless RICOCHET_SHOTS names a
    // folder, else sets up on a 1080-wide phone of this height with the frames going to
    // <RICOCHET_SHOTS>/<folder>_1080x<height>.
    void SetUpShots(const std::string& folder, int height) {
        const char* dir = std::getenv("RICOCHET_SHOTS");
        if (!dir || !*dir) GTEST_SKIP() << "set RICOCHET_SHOTS to a folder to write the frames";
        eng::Screen::SetSize(1080, height);
        Fixture::SetUp();
        shots = std::filesystem::path(dir) / (folder + "_1080x" + std::to_string(height));
        std::filesystem::create_directories(shots);
    }
    // Renders the next frame into shots/<name>.png.
    void Shot(const std::string& name) {
        this->engine->template FindSystem<eng::RenderSystem>()->RequestShot((shots / (name + ".png")).string());
        this->Step();
        EXPECT_TRUE(std::filesystem::exists(shots / (name + ".png"))) << name;
    }
    std::filesystem::path shots;
};

} // namespace test
