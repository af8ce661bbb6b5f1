// Writing one 1080x1920 frame as PNG: the frame-dump writer against two references doing the
// same job with common libraries: zlib's fastest level over the same "up" filter, written
// plainly (what the writer was before, and what a careful programmer would write with zlib),
// and SDL_image's IMG_SavePNG (libpng's defaults), which frame dumps used first. The
// picture is a UI-like frame (a vertical gradient, flat panels and rows of small
// high-contrast marks standing in for text), or the frame RICOCHET_BENCH_FRAME names (a PNG
// written by --shots, 1080x1920).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/png_writer.h"

namespace {

constexpr int kW = 1080, kH = 1920;

std::vector<uint32_t> FrameFromFile(const char* file) {
    std::vector<uint32_t> px;
    SDL_Surface* loaded = IMG_Load(file);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s && s->w == kW && s->h == kH) {
        px.resize(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            std::memcpy(&px[size_t(y) * kW], static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), kW * 4);
    } else {
        std::fprintf(stderr, "RICOCHET_BENCH_FRAME: '%s' is not a %dx%d PNG; using the drawn frame\n", file, kW, kH);
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
    return px;
}

std::vector<uint32_t> Frame() {
    if (const char* file = std::getenv("RICOCHET_BENCH_FRAME"); file && *file) {
        auto px = FrameFromFile(file);
        if (!px.empty()) return px;
    }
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

// Frame dumps write new files: rewriting one in place would time the file system's flush of
// a truncated file (ext4 starts writing it back at once) instead of the encoder.
void Fresh(benchmark::State& state, const std::string& file) {
    state.PauseTiming();
    std::filesystem::remove(file);
    state.ResumeTiming();
}

void BM_FrameDumpWriter(benchmark::State& state) {
    auto px = Frame();
    std::string file = File(), error;
    for (auto _ : state) {
        Fresh(state, file);
        benchmark::DoNotOptimize(eng::Png::Write(file, {px.data(), kW, kH, kW}, error));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_FrameDumpWriter)->Unit(benchmark::kMillisecond);

// The same file with zlib: the rows filtered into one buffer, compress2 at its fastest level,
// the three chunks written.
bool WriteWithZlib(const std::string& file, const std::vector<uint32_t>& px, std::vector<uint8_t>& raw,
                   std::vector<uint8_t>& packed) {
    const size_t rowBytes = 1 + size_t(kW) * 4;
    raw.resize(rowBytes * kH);
    for (int y = 0; y < kH; ++y) {
        uint8_t* dst = raw.data() + size_t(y) * rowBytes;
        dst[0] = 2; // up
        for (int x = 0; x < kW; ++x) {
            uint32_t c = px[size_t(y) * kW + size_t(x)], u = y > 0 ? px[size_t(y - 1) * kW + size_t(x)] : 0;
            dst[1 + x * 4] = uint8_t((c >> 16) - (u >> 16));
            dst[2 + x * 4] = uint8_t((c >> 8) - (u >> 8));
            dst[3 + x * 4] = uint8_t(c - u);
            dst[4 + x * 4] = uint8_t((c >> 24) - (u >> 24));
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    packed.resize(size);
    if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) return false;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    auto chunk = [f](const char* type, const uint8_t* data, uint32_t n) {
        uint8_t head[8] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (n) crc = crc32(crc, data, n);
        uint8_t tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        std::fwrite(head, 1, 8, f);
        if (n) std::fwrite(data, 1, n, f);
        std::fwrite(tail, 1, 4, f);
    };
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const uint8_t header[13] = {0, 0, uint8_t(kW >> 8), uint8_t(kW), 0, 0, uint8_t(kH >> 8), uint8_t(kH), 8, 6, 0, 0, 0};
    std::fwrite(kSignature, 1, 8, f);
    chunk("IHDR", header, 13);
    chunk("IDAT", packed.data(), uint32_t(size));
    chunk("IEND", nullptr, 0);
    return std::fclose(f) == 0;
}

void BM_ZlibFastest(benchmark::State& state) {
    auto px = Frame();
    std::string file = File();
    std::vector<uint8_t> raw, packed;
    for (auto _ : state) {
        Fresh(state, file);
        benchmark::DoNotOptimize(WriteWithZlib(file, px, raw, packed));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ZlibFastest)->Unit(benchmark::kMillisecond);

void BM_SdlImageSavePng(benchmark::State& state) {
    auto px = Frame();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    std::string file = File();
    for (auto _ : state) {
        Fresh(state, file);
        benchmark::DoNotOptimize(IMG_SavePNG(s, file.c_str()));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}
BENCHMARK(BM_SdlImageSavePng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
