#pragma once
// PNG files of frames. Frame dumps write thousands of full-screen pictures, so the writer
// favours speed over size: the fastest deflate level and the "up" row filter, which shrinks
// the flat colours and vertical gradients of UI frames to almost nothing.
#include <cstdint>
#include <string>

namespace eng::Png {

// Pixels as 32-bit ARGB words (0xAARRGGBB), rows 'stride' words apart.
struct Picture {
    const uint32_t* argb = nullptr;
    int width = 0, height = 0;
    int stride = 0;
};

// Writes an 8-bit RGBA PNG; false with the reason in error.
bool Write(const std::string& file, const Picture& picture, std::string& error);

} // namespace eng::Png
