#pragma once
// Zeroed memory for whole frames (the off-screen surface, pictures waiting to be written).
// A 1080x1920 frame is about 2,000 small pages, each a fault on first touch, which costs more
// than drawing into it; on Linux the block asks for 2 MB pages instead (four faults).
#include <cstddef>

namespace eng {

class FrameMemory {
public:
    explicit FrameMemory(size_t bytes);
    ~FrameMemory();
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    // Null when the memory could not be had.
    void* data() const { return data_; }
    size_t size() const { return bytes_; }

private:
    void* block_ = nullptr; // what was mapped or allocated
    size_t blockBytes_ = 0;
    void* data_ = nullptr;
    size_t bytes_ = 0;
};

} // namespace eng
