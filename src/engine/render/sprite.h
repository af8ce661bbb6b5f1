#pragma once
// A sprite: straight-alpha RGBA pixels with a native size and nine-slice borders. The
// renderer uploads the pixels to a texture the first time the sprite is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// The renderer's copy of some pixels. Opaque outside the renderer; generation tells which
// renderer made it (a texture outlives no renderer).
struct TextureSlot {
    void* texture = nullptr;
    uint32_t generation = 0;
    TextureSlot() = default;
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;
    ~TextureSlot();
    void Release();
};

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0; // pixels
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
public:
    // pixels: width * height RGBA bytes, rows top to bottom.
    Sprite(int width, int height, std::vector<uint8_t> pixels);
    // Pixels made by raster on first use: a scene can name sprites it shows only later
    // without paying for them before its first frame. raster must return width * height
    // RGBA bytes.
    Sprite(int width, int height, std::function<std::vector<uint8_t>()> raster);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (raster_) Realize();
        return pixels_;
    }
    // Size in canvas units (one pixel each) and in world units.
    Vec2 nativeSize() const { return {float(width_), float(height_)}; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }
    const SpriteBorder& border() const { return border_; }
    void SetBorder(SpriteBorder b) { border_ = b; }
    // RGBA of one pixel (x right, y down), for tests.
    uint32_t PixelAt(int x, int y) const;

    // A 4x4 white sprite: an image without a sprite draws its colour with it.
    static std::shared_ptr<Sprite> White();
    // A white dot fading out to its edge: particles without a sprite draw with it.
    static std::shared_ptr<Sprite> SoftDot();

    TextureSlot& slot() const { return slot_; }

private:
    void Realize() const;
    void CheckSize() const;

    int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<std::vector<uint8_t>()> raster_;
    float pixelsPerUnit_ = 100;
    SpriteBorder border_;
    mutable TextureSlot slot_;
};

} // namespace eng
