#pragma once
// Frames written to PNG from a fixture's engine, for looking at by eye; each fixture picks
// its phone size and folder in SetUp, and the screen size goes back to the standard phone.
// The scenarios run in every test run: without RICOCHET_SHOTS the frames go to a scratch
// folder, and each frame is checked to show a drawn picture (not one flat colour) besides
// the checks the scenario makes on its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/core/screen.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/render_system.h"
#include "support/pixel_rgb.h"

namespace test {

template <class Fixture>
class FrameShots : public Fixture {
protected:
    void TearDown() override {
        Fixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    // Sets up on a 1080-wide phone of this height with the frames going to
    // <RICOCHET_SHOTS>/<folder>_1080x<height>, or to a scratch folder.
    void SetUpShots(const std::string& folder, int height) {
        eng::Screen::SetSize(1080, height);
        Fixture::SetUp();
        shots = ShotsRoot() / (folder + "_1080x" + std::to_string(height));
        std::filesystem::create_directories(shots);
    }
    static std::filesystem::path ShotsRoot() {
        const char* dir = std::getenv("RICOCHET_SHOTS");
        if (dir && *dir) return dir;
        return std::filesystem::path(::testing::TempDir()) / ("ricochet_frames_" + std::to_string(::getpid()));
    }
    // Renders the next frame into shots/<name>.png.
    void Shot(const std::string& name) {
        this->engine->template FindSystem<eng::RenderSystem>()->RequestShot((shots / (name + ".png")).string());
        this->Step();
        EXPECT_TRUE(std::filesystem::exists(shots / (name + ".png"))) << name;
        EXPECT_GE(Colours(), 2) << name << ": the frame is one flat colour";
    }
    // A pixel of the last frame drawn, from the top-left.
    Rgb Pixel(int x, int y) {
        eng::Renderer* r = this->engine->template FindSystem<eng::RenderSystem>()->renderer();
        EXPECT_NE(r, nullptr);
        return r ? PixelAt(*r, x, y) : Rgb{0, 0, 0};
    }
    // Distinct colours on a coarse grid over the last frame.
    int Colours() {
        std::set<int> seen;
        const int w = eng::Screen::width(), h = eng::Screen::height();
        for (int y = h / 24; y < h; y += h / 12)
            for (int x = w / 24; x < w; x += w / 12) {
                const Rgb c = Pixel(x, y);
                seen.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        return int(seen.size());
    }
    std::filesystem::path shots;
};

} // namespace test
