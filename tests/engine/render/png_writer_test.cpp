#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/render/png_writer.h"

namespace {

// What a standard decoder reads back is exactly what was written, alpha included; rows that
// wrap below zero under the row filter and a stride wider than the picture are the traps.
TEST(PngWriterTest, DecodesToTheSamePixels) {
    const int w = 7, h = 5, stride = 9;
    std::vector<uint32_t> argb(size_t(stride * h), 0xDEADBEEF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[size_t(y * stride + x)] = (uint32_t(255 - y * 60) << 24) | (uint32_t(x * 40) << 16) |
                                           (uint32_t((y % 2) ? 255 : 1) << 8) | uint32_t((x * 97 + y * 31) & 255);
    auto file = std::filesystem::temp_directory_path() / ("ricochet_png_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(eng::Png::Write(file.string(), {argb.data(), w, h, stride}, error)) << error;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, w);
    ASSERT_EQ(s->h, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t got = static_cast<const uint32_t*>(s->pixels)[size_t(y * (s->pitch / 4) + x)];
            EXPECT_EQ(got, argb[size_t(y * stride + x)]) << x << "," << y;
        }
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

TEST(PngWriterTest, ReportsWhyAFileCannotBeWritten) {
    uint32_t pixel = 0xFF00FF00;
    std::string error;
    EXPECT_FALSE(eng::Png::Write("/nonexistent-folder/x.png", {&pixel, 1, 1, 1}, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(eng::Png::Write("/tmp/never.png", {nullptr, 0, 0, 0}, error));
}

} // namespace
