#pragma once
// Frames written to PNG from a fixture's engine, for looking at by eye; each fixture picks
// its phone size and folder in SetUp, and the screen size goes back to the standard phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/render_system.h"

namespace test {

template <class Fixture>
class FrameShots : public Fixture {
protected:
    void TearDown() override {
        Fixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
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
