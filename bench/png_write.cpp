// Writing one 1080x1920 frame as PNG: the frame-dump writer against SDL_image's IMG_SavePNG,
// which frame dumps used before. The picture is a UI-like frame: a vertical gradient, flat
// panels and rows of small high-contrast marks standing in for text.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/png_writer.h"

namespace {

constexpr int kW = 1080, kH = 1920;

std::vector<uint32_t> Frame() {
    std::vector<uint32_t> px(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t g = uint32_t(40 + y * 120 / kH);
            uint32_t c = 0xFF000000u | (g / 2 << 16) | (g << 8) | 200u;
            bool panel = (y / 240) % 2 == 1 && x > 90 && x < 990;
            if (panel) c = 0xFFF4E3C1u;
            bool mark = panel && (y % 240) > 80 && (y % 240) < 140 && ((x * 7 + y * 3) % 23) < 9;
            if (mark) c = 0xFF302010u + uint32_t((x * 13) % 64);
            px[size_t(y) * kW + size_t(x)] = c;
        }
    return px;
}

std::string File() {
    return (std::filesystem::temp_directory_path() / ("ricochet_bench_" + std::to_string(::getpid()) + ".png")).string();
}

void BM_FrameDumpWriter(benchmark::State& state) {
    auto px = Frame();
    std::string file = File(), error;
    for (auto _ : state) benchmark::DoNotOptimize(eng::Png::Write(file, {px.data(), kW, kH, kW}, error));
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FrameDumpWriter)->Unit(benchmark::kMillisecond);

void BM_SdlImageSavePng(benchmark::State& state) {
    auto px = Frame();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    std::string file = File();
    for (auto _ : state) benchmark::DoNotOptimize(IMG_SavePNG(s, file.c_str()));
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}
BENCHMARK(BM_SdlImageSavePng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
