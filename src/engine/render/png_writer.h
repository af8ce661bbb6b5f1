#pragma once
// PNG files of frames. Frame dumps write thousands of full-screen pictures, so the writer
// favours speed over size: the "up" row filter, which shrinks the flat colours and vertical
// gradients of UI frames to almost nothing, and ISA-L's fastest deflate (several times
// zlib's fastest level, for about the same size).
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

// Frame dumps: the picture is copied and written by worker threads, so the main loop does not
// wait for the compression. A few pictures may wait at a time; beyond that the caller waits.
// Failures are logged by the calling thread, at the next call or in FinishBackgroundWrites.
void WriteInBackground(const std::string& file, const Picture& picture);
// Waits until every picture handed over is written, and logs the failures.
void FinishBackgroundWrites();

} // namespace eng::Png
