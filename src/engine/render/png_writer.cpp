#include "engine/render/png_writer.h"

// ISA-L's deflate where it is (the desktop); zlib's fastest level elsewhere (the browser).
#if __has_include(<isa-l/igzip_lib.h>)
#include <isa-l/igzip_lib.h>
#define ENG_PNG_ISAL 1
#endif
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/render/frame_memory.h"

namespace eng::Png {

namespace {

// Most significant byte first, as PNG stores its integers: 1080 becomes 00 00 04 38.
void Put32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

// The length counts the data alone, while the checksum covers type and data.
bool WriteChunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    Put32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    // Skipped for an empty chunk: given a null buffer, zlib would return its initial value and
    // lose the sum over the type.
    if (size) crc = crc32_z(crc, data, size);
    uint8_t tail[4];
    Put32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
           std::fwrite(tail, 1, 4, f) == 4;
}

// One row as RGBA bytes after its filter byte, with the "up" filter (less the byte above):
// flat colours and vertical gradients, most of a frame, become runs the compressor skims.
// Less-the-byte-above commutes with reordering a pixel's bytes, so the words are
// subtracted first and 0xAARRGGBB turned into the bytes R, G, B, A after.
void FilterRow(const uint32_t* row, const uint32_t* above, int width, uint8_t* out) {
    out[0] = 2;
    uint8_t* dst = out + 1;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), agMask = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= width; x += 4) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i up = above ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)) : zero;
        c = _mm_sub_epi8(c, up);
        const __m128i rgba = _mm_or_si128(_mm_and_si128(c, agMask),
                                          _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 16), low),
                                                       _mm_slli_epi32(_mm_and_si128(c, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(x) * 4), rgba);
    }
#endif
    for (; x < width; ++x) {
        const uint32_t c = row[x], u = above ? above[x] : 0;
        const uint8_t d[4] = {uint8_t((c >> 16) - (u >> 16)), uint8_t((c >> 8) - (u >> 8)), uint8_t(c - u),
                              uint8_t((c >> 24) - (u >> 24))};
        std::memcpy(dst + size_t(x) * 4, d, 4);
    }
}

// Output room, not cleared: only the bytes written are ever touched.
struct Packed {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    void Grow(size_t to, size_t keep) {
        std::unique_ptr<uint8_t[]> more(new uint8_t[to]);
        if (keep) std::memcpy(more.get(), bytes.get(), keep);
        bytes = std::move(more);
        size = to;
    }
};

// Rows y0 .. y0 + rows - 1 filtered into 'band', one filter byte and the row each.
void FilterBand(const Picture& p, int y0, int rows, uint8_t* band) {
    const size_t rowBytes = 1 + size_t(p.width) * 4;
    for (int r = 0; r < rows; ++r) {
        const int y = y0 + r;
        const uint32_t* row = p.argb + size_t(y) * size_t(p.stride);
        FilterRow(row, y > 0 ? row - p.stride : nullptr, p.width, band + size_t(r) * rowBytes);
    }
}

#ifdef ENG_PNG_ISAL
// Filters the picture a band of rows at a time (the band stays in the cache) straight into
// a fast deflate (level 1 of ISA-L's, in the zlib format PNG wants). The buffers live on
// between frames: a dump writes thousands of the same size.
bool Compress(const Picture& p, Packed& packed, size_t& packedSize, std::string& error) {
    constexpr int kBandRows = 16;
    const size_t rowBytes = 1 + size_t(p.width) * 4;
    thread_local std::vector<uint8_t> band, levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    band.resize(rowBytes * kBandRows);
    // Room for the whole picture stored as it is; it grows if ever that is not enough.
    const size_t raw = rowBytes * size_t(p.height);
    if (packed.size < raw + raw / 1024 + 4096) packed.Grow(raw + raw / 1024 + 4096, 0);
    isal_zstream zs;
    isal_deflate_init(&zs);
    zs.level = 1;
    zs.level_buf = levelBuffer.data();
    zs.level_buf_size = uint32_t(levelBuffer.size());
    zs.gzip_flag = IGZIP_ZLIB;
    zs.flush = NO_FLUSH;
    zs.next_out = packed.bytes.get();
    zs.avail_out = uint32_t(packed.size);
    for (int y0 = 0; y0 < p.height; y0 += kBandRows) {
        const int rows = std::min(kBandRows, p.height - y0);
        FilterBand(p, y0, rows, band.data());
        zs.next_in = band.data();
        zs.avail_in = uint32_t(rowBytes * size_t(rows));
        zs.end_of_stream = y0 + rows >= p.height;
        for (;;) {
            if (isal_deflate(&zs) != COMP_OK) {
                error = "compression failed";
                return false;
            }
            const bool done = zs.avail_in == 0 && (!zs.end_of_stream || zs.internal_state.state == ZSTATE_END);
            if (done) break;
            if (zs.avail_out == 0) {
                const size_t at = size_t(zs.next_out - packed.bytes.get());
                packed.Grow(packed.size * 2, at);
                zs.next_out = packed.bytes.get() + at;
                zs.avail_out = uint32_t(packed.size - at);
            }
        }
    }
    packedSize = zs.total_out;
    return true;
}
#else
// As above, with zlib's fastest level.
bool Compress(const Picture& p, Packed& packed, size_t& packedSize, std::string& error) {
    constexpr int kBandRows = 16;
    const size_t rowBytes = 1 + size_t(p.width) * 4;
    thread_local std::vector<uint8_t> band;
    band.resize(rowBytes * kBandRows);
    const size_t raw = rowBytes * size_t(p.height);
    if (packed.size < raw + raw / 1024 + 4096) packed.Grow(raw + raw / 1024 + 4096, 0);
    z_stream zs{};
    if (deflateInit(&zs, 1) != Z_OK) {
        error = "compression failed";
        return false;
    }
    zs.next_out = packed.bytes.get();
    zs.avail_out = uInt(packed.size);
    bool ok = true;
    for (int y0 = 0; ok && y0 < p.height; y0 += kBandRows) {
        const int rows = std::min(kBandRows, p.height - y0);
        FilterBand(p, y0, rows, band.data());
        zs.next_in = band.data();
        zs.avail_in = uInt(rowBytes * size_t(rows));
        const int flush = y0 + rows >= p.height ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            if (flush == Z_FINISH ? rc == Z_STREAM_END : zs.avail_in == 0) break;
            if (zs.avail_out == 0) {
                const size_t at = size_t(zs.next_out - packed.bytes.get());
                packed.Grow(packed.size * 2, at);
                zs.next_out = packed.bytes.get() + at;
                zs.avail_out = uInt(packed.size - at);
            }
        }
    }
    packedSize = zs.total_out;
    deflateEnd(&zs);
    if (!ok) error = "compression failed";
    return ok;
}
#endif

} // namespace

bool Write(const std::string& file, const Picture& p, std::string& error) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the row packing assumes little-endian words");
    if (!p.argb || p.width <= 0 || p.height <= 0 || p.stride < p.width) {
        error = "empty picture";
        return false;
    }
    thread_local Packed packed;
    size_t packedSize = 0;
    if (!Compress(p, packed, packedSize, error)) return false;

    std::FILE* f = RegularFile::OpenForWriting(file, false, error);
    if (!f) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    Put32(header, uint32_t(p.width));
    Put32(header + 4, uint32_t(p.height));
    const uint8_t rest[5] = {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::memcpy(header + 8, rest, 5);
    bool ok = std::fwrite(kSignature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", header, sizeof header) &&
              WriteChunk(f, "IDAT", packed.bytes.get(), packedSize) && WriteChunk(f, "IEND", nullptr, 0);
    if (!ok) error = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

// A browser page has no threads to spare (they would need cross-origin isolation): frames are
// written as they come.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ENG_PNG_SINGLE_THREAD 1
#endif

#ifndef ENG_PNG_SINGLE_THREAD
namespace {

class BackgroundWriter {
public:
    static BackgroundWriter& Instance() {
        static BackgroundWriter w;
        return w;
    }

    void Queue(const std::string& file, const Picture& p) {
        const size_t bytes = size_t(p.width) * size_t(p.height) * 4;
        std::unique_lock lock(mutex_);
        if (workers_.empty()) Start();
        room_.wait(lock, [&] { return jobs_.size() < kMaxWaiting; });
        // A picture's memory is used again for the next one of its size: fresh memory would
        // be faulted in page by page every frame.
        Job job{file, nullptr, p.width, p.height};
        for (auto it = spare_.begin(); it != spare_.end() && !job.pixels; ++it)
            if ((*it)->size() == bytes) {
                job.pixels = std::move(*it);
                spare_.erase(it);
                break;
            }
        lock.unlock();
        if (!job.pixels) job.pixels = std::make_unique<FrameMemory>(bytes);
        auto* dst = static_cast<uint32_t*>(job.pixels->data());
        if (!dst) {
            Log::Error("Renderer: cannot write the frame '" + file + "': out of memory");
            return;
        }
        for (int y = 0; y < p.height; ++y)
            std::memcpy(dst + size_t(y) * size_t(p.width), p.argb + size_t(y) * size_t(p.stride), size_t(p.width) * 4);
        lock.lock();
        room_.wait(lock, [&] { return jobs_.size() < kMaxWaiting; });
        jobs_.push_back(std::move(job));
        work_.notify_one();
        LogFailures(lock);
    }

    void Finish() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, as a worker may still be writing the last job it took.
        idle_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
        LogFailures(lock);
    }

    ~BackgroundWriter() {
        {
            // Set under the lock, so a worker cannot miss it between testing its condition and
            // going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        work_.notify_all();
        for (auto& t : workers_) t.join();
    }

private:
    struct Job {
        std::string file;
        std::unique_ptr<FrameMemory> pixels;
        int width = 0, height = 0;
    };
    // Enough waiting frames to ride out a slow disk write, few enough to bound the memory
    // (a 1080x1920 frame is 8 MB).
    static constexpr size_t kMaxWaiting = 4;

    // Called with the mutex held, so the workers are started once; they wait for the lock until
    // the caller lets go.
    void Start() {
        // hardware_concurrency may return 0 when the count is unknown. One core gives one worker,
        // eight give two.
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        unsigned count = std::clamp(cores - 1, 1u, 2u); // leave a core to the main loop
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
            room_.notify_one();
            lock.unlock();
            std::string error;
            bool ok = Write(job.file, {static_cast<const uint32_t*>(job.pixels->data()), job.width, job.height, job.width},
                            error);
            lock.lock();
            if (spare_.size() < kMaxWaiting + workers_.size()) spare_.push_back(std::move(job.pixels));
            if (!ok) failures_.push_back("Renderer: cannot write the frame '" + job.file + "': " + error);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }

    // The log is not for worker threads: lines are written by whoever hands over or waits.
    void LogFailures(std::unique_lock<std::mutex>& lock) {
        std::vector<std::string> lines;
        lines.swap(failures_);
        // The lines were swapped out first, so workers can go on adding failures during the
        // logging. The lock is taken again because the caller's guard expects to hold it.
        lock.unlock();
        for (auto& l : lines) Log::Error(l);
        lock.lock();
    }

    std::mutex mutex_;
    std::condition_variable work_, room_, idle_;
    std::deque<Job> jobs_;
    std::vector<std::unique_ptr<FrameMemory>> spare_; // pictures' memory for the next ones
    std::vector<std::string> failures_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stop_ = false;
};

} // namespace
#endif

void WriteInBackground(const std::string& file, const Picture& picture) {
    if (!picture.argb || picture.width <= 0 || picture.height <= 0 || picture.stride < picture.width) {
        Log::Error("Renderer: cannot write the frame '" + file + "': empty picture");
        return;
    }
#ifdef ENG_PNG_SINGLE_THREAD
    std::string error;
    if (!Write(file, picture, error)) Log::Error("Renderer: cannot write the frame '" + file + "': " + error);
#else
    BackgroundWriter::Instance().Queue(file, picture);
#endif
}

void FinishBackgroundWrites() {
#ifndef ENG_PNG_SINGLE_THREAD
    BackgroundWriter::Instance().Finish();
#endif
}

} // namespace eng::Png
