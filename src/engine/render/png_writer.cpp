/*
 * Encodes ARGB pictures as PNG files, either at once or on background threads. Write filters the
 * rows, compresses them in one go and writes the chunks. WriteInBackground copies the pixels into
 * a bounded queue whose workers call that same Write. Failures there are collected and logged
 * later, by a thread that queues another picture or waits for the queue to drain.
 */
#include "engine/render/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"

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

// Rows as RGBA bytes, each after its filter byte, with the "up" filter (less the byte above).
// The buffers live on between frames: a dump writes thousands of the same size.
void Filter(const Picture& p, std::vector<uint8_t>& raw) {
    const size_t w = size_t(p.width), rowBytes = 1 + w * 4;
    raw.resize(rowBytes * size_t(p.height));
    thread_local std::vector<uint32_t> above, row;
    // The first row has none above it, so it is filtered against zeros.
    above.assign(w, 0);
    row.resize(w);
    for (size_t y = 0; y < size_t(p.height); ++y) {
        const uint32_t* src = p.argb + y * size_t(p.stride);
        // 0xAARRGGBB to the bytes R, G, B, A in memory (a little-endian word 0xAABBGGRR).
        for (size_t x = 0; x < w; ++x) {
            uint32_t c = src[x];
            // 0x80112233 becomes 0x80332211, which lies in memory as 11 22 33 80. Alpha and green
            // keep their places.
            row[x] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
        }
        uint8_t* dst = raw.data() + y * rowBytes;
        dst[0] = 2;
        const auto* now = reinterpret_cast<const uint8_t*>(row.data());
        const auto* up = reinterpret_cast<const uint8_t*>(above.data());
        // The difference wraps modulo 256: 3 under 5 gives 254, and a reader adding 5 gets 3 back.
        for (size_t i = 0; i < w * 4; ++i) dst[1 + i] = uint8_t(now[i] - up[i]);
        // The unfiltered row becomes the next one's reference, and the old reference buffer is
        // refilled.
        above.swap(row);
    }
}

} // namespace

bool Write(const std::string& file, const Picture& p, std::string& error) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the row packing assumes little-endian words");
    if (!p.argb || p.width <= 0 || p.height <= 0 || p.stride < p.width) {
        error = "empty picture";
        return false;
    }
    // One pair per thread, so workers can encode at the same time without a lock.
    thread_local std::vector<uint8_t> raw, packed;
    Filter(p, raw);
    // Starts as the worst-case size and is overwritten by compress2 with the real one. packed
    // itself is not shrunk, so the data chunk has to be written with packedSize.
    uLongf packedSize = compressBound(uLong(raw.size()));
    packed.resize(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) {
        error = "compression failed";
        return false;
    }

    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t header[13];
    Put32(header, uint32_t(p.width));
    Put32(header + 4, uint32_t(p.height));
    const uint8_t rest[5] = {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::memcpy(header + 8, rest, 5);
    bool ok = std::fwrite(kSignature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", header, sizeof header) &&
              WriteChunk(f, "IDAT", packed.data(), packedSize) && WriteChunk(f, "IEND", nullptr, 0);
    if (!ok) error = std::strerror(errno);
    // Closing flushes buffered bytes, so a full disk may show up only here. fclose stands first in
    // the condition to run even after a failed write, whose error is then kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

namespace {

// One mutex guards the queue, the failures and the counters. work_ wakes workers, room_ wakes
// callers held back by a full queue, and idle_ wakes those in Finish.
class BackgroundWriter {
public:
    static BackgroundWriter& Instance() {
        static BackgroundWriter w;
        return w;
    }

    void Queue(const std::string& file, const Picture& p) {
        Job job{file, {}, p.width, p.height};
        // The copy drops the stride's padding and leaves the caller free to reuse its buffer on
        // return. It is made before locking, so workers are not held up by it.
        job.pixels.resize(size_t(p.width) * size_t(p.height));
        for (int y = 0; y < p.height; ++y)
            std::memcpy(job.pixels.data() + size_t(y) * size_t(p.width), p.argb + size_t(y) * size_t(p.stride),
                        size_t(p.width) * 4);
        std::unique_lock lock(mutex_);
        if (workers_.empty()) Start();
        // Blocks the caller while the queue is full. Jobs already taken by a worker don't count,
        // so with two workers up to six frames can be held at once.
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
        std::vector<uint32_t> pixels;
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
            // The wait ends with an empty queue only on stopping, so jobs still queued are written
            // before the thread leaves.
            if (jobs_.empty()) return; // stopping
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so Finish cannot find the job neither queued
            // nor busy.
            ++busy_;
            room_.notify_one();
            // Encoding and disk work run unlocked, letting callers queue and other workers
            // proceed.
            lock.unlock();
            std::string error;
            bool ok = Write(job.file, {job.pixels.data(), job.width, job.height, job.width}, error);
            lock.lock();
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
    std::vector<std::string> failures_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stop_ = false;
};

} // namespace

void WriteInBackground(const std::string& file, const Picture& picture) {
    // Checked here as well as in Write, because Queue sizes its buffer and copies rows from these
    // values first.
    if (!picture.argb || picture.width <= 0 || picture.height <= 0 || picture.stride < picture.width) {
        Log::Error("Renderer: cannot write the frame '" + file + "': empty picture");
        return;
    }
    BackgroundWriter::Instance().Queue(file, picture);
}

// Returns at once if nothing was queued; otherwise it waits for the files and logs their failures.
void FinishBackgroundWrites() { BackgroundWriter::Instance().Finish(); }

} // namespace eng::Png
