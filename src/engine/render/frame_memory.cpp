#include "engine/render/frame_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng {

namespace {
constexpr size_t kLargePage = size_t(2) << 20;
}

FrameMemory::FrameMemory(size_t bytes) : bytes_(bytes) {
#if defined(__linux__)
    // Mapped memory comes zeroed; one large page more leaves room to start on a boundary.
    blockBytes_ = bytes + kLargePage;
    void* m = mmap(nullptr, blockBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) {
        block_ = m;
        auto at = (reinterpret_cast<uintptr_t>(m) + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
        data_ = reinterpret_cast<void*>(at);
        madvise(data_, (bytes + kLargePage - 1) & ~(kLargePage - 1), MADV_HUGEPAGE); // a hint: fine if refused
        return;
    }
    blockBytes_ = 0;
#endif
    block_ = data_ = std::calloc(bytes ? bytes : 1, 1);
}

FrameMemory::~FrameMemory() {
#if defined(__linux__)
    if (blockBytes_) {
        munmap(block_, blockBytes_);
        return;
    }
#endif
    std::free(block_);
}

} // namespace eng
