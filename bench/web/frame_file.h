#pragma once
// One recorded frame as a file: the textures it draws with (their pixels, blend and scale
// modes) and the calls that drew it, in order. The arena bench page writes it; the plain SDL
// page reads it and draws the same picture with nothing of the engine. Standard C++ only.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace frame_file {

enum class Kind : uint8_t { Clear, FillRect, Viewport, Geometry };

struct Texture {
    int width = 0, height = 0;
    uint8_t blendMode = 0; // as SDL_BlendMode
    uint8_t linear = 0;    // linear scaling, else nearest
    std::vector<uint8_t> rgba; // width * height * 4, straight alpha
};

// Laid out as SDL_Vertex.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex) == 20);

struct Draw {
    Kind kind = Kind::Clear;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t blend = 0;     // FillRect: blended
    int32_t texture = -1;  // Geometry: index into textures, -1 for plain colour
    std::vector<Vertex> vertices;
    std::vector<int32_t> indices;
};

struct Frame {
    int32_t width = 0, height = 0; // the canvas it was drawn on
    std::vector<Texture> textures;
    std::vector<Draw> draws;
};

constexpr char kMagic[4] = {'R', 'F', 'R', '1'};

namespace detail {
struct Out {
    std::vector<uint8_t> bytes;
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    template <class T> void Put(T v) { Put(&v, sizeof v); }
};
struct In {
    const uint8_t* at;
    size_t left;
    bool Get(void* p, size_t n) {
        if (n > left) return false;
        std::memcpy(p, at, n);
        at += n;
        left -= n;
        return true;
    }
    template <class T> bool Get(T& v) { return Get(&v, sizeof v); }
    // A count of items of size each that the rest of the file can hold.
    bool Count(uint32_t& n, size_t each) { return Get(n) && size_t(n) <= left / each; }
};
} // namespace detail

inline std::vector<uint8_t> Write(const Frame& f) {
    detail::Out o;
    o.Put(kMagic, 4);
    o.Put(f.width);
    o.Put(f.height);
    o.Put(uint32_t(f.textures.size()));
    for (const Texture& t : f.textures) {
        o.Put(int32_t(t.width));
        o.Put(int32_t(t.height));
        o.Put(t.blendMode);
        o.Put(t.linear);
        o.Put(t.rgba.data(), t.rgba.size());
    }
    o.Put(uint32_t(f.draws.size()));
    for (const Draw& d : f.draws) {
        o.Put(uint8_t(d.kind));
        for (uint8_t c : {d.r, d.g, d.b, d.a}) o.Put(c);
        for (int32_t v : {d.x, d.y, d.width, d.height}) o.Put(v);
        o.Put(d.blend);
        o.Put(d.texture);
        o.Put(uint32_t(d.vertices.size()));
        o.Put(d.vertices.data(), d.vertices.size() * sizeof(Vertex));
        o.Put(uint32_t(d.indices.size()));
        o.Put(d.indices.data(), d.indices.size() * sizeof(int32_t));
    }
    return std::move(o.bytes);
}

// False with error naming what is wrong; every size, index and texture is checked against
// the file, so a short or damaged file cannot make the reader overrun.
inline bool Read(const uint8_t* data, size_t size, Frame& f, std::string& error) {
    detail::In in{data, size};
    char magic[4];
    if (!in.Get(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return error = "not a recorded frame", false;
    uint32_t n = 0;
    if (!in.Get(f.width) || !in.Get(f.height) || f.width < 1 || f.height < 1 || !in.Count(n, 10))
        return error = "the header is cut short or holds no size", false;
    f.textures.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        Texture& t = f.textures[i];
        int32_t w = 0, h = 0;
        if (!in.Get(w) || !in.Get(h) || !in.Get(t.blendMode) || !in.Get(t.linear) || w < 1 || h < 1 || w > 16384 ||
            h > 16384 || size_t(w) * size_t(h) * 4 > in.left)
            return error = "texture " + std::to_string(i) + " is cut short or has no size", false;
        t.width = w, t.height = h;
        t.rgba.resize(size_t(w) * size_t(h) * 4);
        in.Get(t.rgba.data(), t.rgba.size());
    }
    if (!in.Count(n, 34)) return error = "the draw count is past the end", false;
    f.draws.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        Draw& d = f.draws[i];
        const std::string which = "draw " + std::to_string(i);
        uint8_t kind = 0;
        uint32_t vertices = 0, indices = 0;
        bool ok = in.Get(kind) && in.Get(d.r) && in.Get(d.g) && in.Get(d.b) && in.Get(d.a) && in.Get(d.x) &&
                  in.Get(d.y) && in.Get(d.width) && in.Get(d.height) && in.Get(d.blend) && in.Get(d.texture);
        if (!ok || kind > uint8_t(Kind::Geometry)) return error = which + " is cut short or of no known kind", false;
        d.kind = Kind(kind);
        if (d.texture < -1 || d.texture >= int32_t(f.textures.size()))
            return error = which + " names texture " + std::to_string(d.texture) + " of " + std::to_string(f.textures.size()), false;
        if (!in.Count(vertices, sizeof(Vertex))) return error = which + ": its vertices are cut short", false;
        d.vertices.resize(vertices);
        in.Get(d.vertices.data(), vertices * sizeof(Vertex));
        if (!in.Count(indices, sizeof(int32_t))) return error = which + ": its indices are cut short", false;
        d.indices.resize(indices);
        in.Get(d.indices.data(), indices * sizeof(int32_t));
        for (int32_t k : d.indices)
            if (k < 0 || uint32_t(k) >= vertices)
                return error = which + " indexes vertex " + std::to_string(k) + " of " + std::to_string(vertices), false;
    }
    if (in.left != 0) return error = std::to_string(in.left) + " bytes after the last draw", false;
    return true;
}

} // namespace frame_file
