#include "engine/render/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng::Png {

namespace {

void Put32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

bool WriteChunk(std::FILE* f, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    Put32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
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
    above.assign(w, 0);
    row.resize(w);
    for (size_t y = 0; y < size_t(p.height); ++y) {
        const uint32_t* src = p.argb + y * size_t(p.stride);
        // 0xAARRGGBB to the bytes R, G, B, A in memory (a little-endian word 0xAABBGGRR).
        for (size_t x = 0; x < w; ++x) {
            uint32_t c = src[x];
            row[x] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
        }
        uint8_t* dst = raw.data() + y * rowBytes;
        dst[0] = 2;
        const auto* now = reinterpret_cast<const uint8_t*>(row.data());
        const auto* up = reinterpret_cast<const uint8_t*>(above.data());
        for (size_t i = 0; i < w * 4; ++i) dst[1 + i] = uint8_t(now[i] - up[i]);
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
    thread_local std::vector<uint8_t> raw, packed;
    Filter(p, raw);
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
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

} // namespace eng::Png
