#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"

namespace {

// What a standard decoder reads back is exactly what was written, alpha included: rows that
// wrap below zero under the row filter, a stride wider than the picture, widths that are not
// a whole number of the filter's four-pixel steps, pictures of many bands of rows, and noise
// that does not compress.
TEST(PngWriterTest, DecodesToTheSamePixels) {
    struct Case {
        int w, h, stride;
        bool noise;
    };
    const Case cases[] = {{7, 5, 9, false}, {1, 1, 1, false}, {1080, 37, 1080, true}, {33, 70, 35, false},
                          {258, 300, 258, true}};
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " stride " << c.stride);
        std::vector<uint32_t> argb(size_t(c.stride * c.h), 0xDEADBEEF);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                argb[size_t(y * c.stride + x)] =
                    c.noise ? seed
                            : (uint32_t(255 - (y * 60) % 256) << 24) | (uint32_t(x * 40 % 256) << 16) |
                                  (uint32_t((y % 2) ? 255 : 1) << 8) | uint32_t((x * 97 + y * 31) & 255);
            }
        auto file = std::filesystem::temp_directory_path() / ("ricochet_png_" + std::to_string(::getpid()) + ".png");
        std::string error;
        ASSERT_TRUE(eng::Png::Write(file.string(), {argb.data(), c.w, c.h, c.stride}, error)) << error;

        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->w, c.w);
        ASSERT_EQ(s->h, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t got = static_cast<const uint32_t*>(s->pixels)[size_t(y * (s->pitch / 4) + x)];
                if (got != argb[size_t(y * c.stride + x)] && ++wrong <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " for " << argb[size_t(y * c.stride + x)];
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(s);
        std::filesystem::remove(file);
    }
}

TEST(PngWriterTest, ReportsWhyAFileCannotBeWritten) {
    uint32_t pixel = 0xFF00FF00;
    std::string error;
    EXPECT_FALSE(eng::Png::Write("/nonexistent-folder/x.png", {&pixel, 1, 1, 1}, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(eng::Png::Write("/tmp/never.png", {nullptr, 0, 0, 0}, error));
}

// More pictures than may wait at once, then one that cannot be written: after the finish every
// file is complete and the failure is in the log, once.
TEST(PngWriterTest, BackgroundWritesAreCompleteWhenFinished) {
    auto dir = std::filesystem::temp_directory_path() / ("ricochet_png_bg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<uint32_t> argb(64 * 32);
    eng::LogCapture log;
    for (int i = 0; i < 9; ++i) {
        for (size_t k = 0; k < argb.size(); ++k) argb[k] = 0xFF000000u | uint32_t(i * 20) << 16 | uint32_t(k);
        eng::Png::WriteInBackground((dir / (std::to_string(i) + ".png")).string(), {argb.data(), 64, 32, 64});
    }
    argb.assign(argb.size(), 0); // the writer kept its own copy
    eng::Png::WriteInBackground((dir / "missing" / "x.png").string(), {argb.data(), 64, 32, 64});
    eng::Png::FinishBackgroundWrites();
    for (int i = 0; i < 9; ++i) {
        SDL_Surface* s = IMG_Load((dir / (std::to_string(i) + ".png")).string().c_str());
        ASSERT_NE(s, nullptr) << i;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(static_cast<const uint32_t*>(c->pixels)[5], 0xFF000005u | uint32_t(i * 20) << 16) << i;
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot write the frame"), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
