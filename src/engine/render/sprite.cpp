/*
 * Stores a sprite's pixels and keeps them matched to its size. Bytes given directly are checked in
 * the constructor, while a raster function waits until pixels() calls Realize; both paths end in
 * CheckSize, which swaps a wrong amount for opaque white. White and SoftDot are each built once
 * and shared.
 */
#include "engine/render/sprite.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng {

Sprite::Sprite(int width, int height, std::vector<uint8_t> pixels)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), pixels_(std::move(pixels)) {
    CheckSize();
}

Sprite::Sprite(int width, int height, std::function<std::vector<uint8_t>()> raster)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), raster_(std::move(raster)) {
    if (!raster_) CheckSize();
}

void Sprite::Realize() const {
    // Moved out first: the raster runs once even if it is what asks for the pixels again.
    auto raster = std::move(raster_);
    // A moved-from function may still test as set, so it is emptied to stop pixels() from coming
    // back here.
    raster_ = nullptr;
    pixels_ = raster();
    CheckSize();
}

void Sprite::CheckSize() const {
    if (pixels_.size() != size_t(width_) * size_t(height_) * 4) {
        Log::Error("Sprite: pixel data does not match its size " + std::to_string(width_) + "x" +
                   std::to_string(height_) + "; drawing it white");
        pixels_.assign(size_t(width_) * size_t(height_) * 4, 255);
    }
}

// Goes through pixels(), so it can trigger the raster. Red is the top byte: opaque red reads
// 0xFF0000FF.
uint32_t Sprite::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels()[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::shared_ptr<Sprite> Sprite::White() {
    static std::shared_ptr<Sprite> white = std::make_shared<Sprite>(4, 4, std::vector<uint8_t>(64, 255));
    return white;
}

std::shared_ptr<Sprite> Sprite::SoftDot() {
    static std::shared_ptr<Sprite> dot = [] {
        constexpr int kSize = 32;
        std::vector<uint8_t> px(size_t(kSize) * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Solid in the middle half, then a smooth falloff to nothing at the rim.
                float t = Clamp01((1 - d) / 0.5f);
                // Smoothstep: at distance 0.75, t is 0.5 and alpha 128.
                px[(size_t(y) * kSize + size_t(x)) * 4 + 3] = uint8_t(t * t * (3 - 2 * t) * 255 + 0.5f);
            }
        return std::make_shared<Sprite>(kSize, kSize, std::move(px));
    }();
    return dot;
}

} // namespace eng
