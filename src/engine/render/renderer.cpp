#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "engine/core/log.h"
#include "engine/render/blend_copy.h"
#include "engine/render/copy_cache.h"
#include "engine/render/draw_recording.h"
#include "engine/render/frame_memory.h"
#include "engine/render/kept_draws.h"
#include "engine/render/png_writer.h"
#include "engine/render/shaded_triangles.h"

namespace eng {

namespace {
uint32_t g_nextGeneration = 1;
std::map<uint32_t, Renderer*>& Live() {
    static std::map<uint32_t, Renderer*> m;
    return m;
}
Renderer* g_current = nullptr;

uint8_t To8(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Prepared copies: turned quads snap to steps of 2 degrees (a spinning enemy turns about 3
// degrees a frame, and an 80-pixel sprite's corner moves under a pixel within a step).
// The budget holds the arena's working set (a hundred enemies' turned sprites, particles
// at their sizes, the full-screen boss images) with room to spare.
constexpr int kTurnSteps = 180;
constexpr int kMaxTurnedArea = 640 * 640;
constexpr size_t kCopyBudgetBytes = size_t(64) << 20;

int32_t UvKey(float v) { return int32_t(std::lround(double(v) * 65536.0)); }

// Per six indices, whether that quad (quadAt gives its first vertex, or -1 for other
// triangles) has a corner where another quad of the same draw has one. A draw of one quad
// (most of them) costs nothing.
template <class Corner, class QuadAt>
void FindJoinedQuads(const DrawVertex* verts, int indexCount, QuadAt quadAt, std::vector<Corner>& corners,
                     std::vector<bool>& joined) {
    joined.assign(size_t(std::max(indexCount / 6, 1)), false);
    if (indexCount < 12) return;
    corners.clear();
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        const int b = quadAt(i);
        if (b < 0) continue;
        for (int k = 0; k < 4; ++k) corners.push_back({verts[b + k].position.x, verts[b + k].position.y, i / 6});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.quad < b.quad;
    });
    for (size_t i = 1; i < corners.size(); ++i) {
        const Corner &p = corners[i - 1], &q = corners[i];
        if (p.x == q.x && p.y == q.y && p.quad != q.quad) joined[size_t(p.quad)] = joined[size_t(q.quad)] = true;
    }
}
} // namespace

TextureSlot::~TextureSlot() { Release(); }
void TextureSlot::Release() { Renderer::Release(*this); }

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    auto memory = std::make_unique<FrameMemory>(size_t(width) * size_t(height) * 4);
    SDL_Surface* surface = memory->data() ? SDL_CreateRGBSurfaceWithFormatFrom(memory->data(), width, height, 32, width * 4,
                                                                               SDL_PIXELFORMAT_ARGB8888)
                                          : nullptr;
    if (!surface) {
        Log::Error(std::string("Renderer: cannot make an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->surface_ = surface;
    out->surfaceMemory_ = std::move(memory);
    out->Init();
    out->SetPicture(0, 0, width, height);
    return out;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::Warning(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "); using software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("Renderer: cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->window_ = window;
    out->Init();
    out->SetPicture(0, 0, out->outputWidth(), out->outputHeight());
    return out;
}

void Renderer::Init() {
    static_assert(sizeof(GeometryVertex) == sizeof(SDL_Vertex) && offsetof(GeometryVertex, r) == offsetof(SDL_Vertex, color) &&
                  offsetof(GeometryVertex, u) == offsetof(SDL_Vertex, tex_coord));
    generation_ = g_nextGeneration++;
    Live()[generation_] = this;
    g_current = this;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    UsePreparedCopies(true);
    batch_.reserve(4096);
    batchIndices_.reserve(6144);
}

Renderer::~Renderer() {
    Live().erase(generation_);
    if (g_current == this) g_current = Live().empty() ? nullptr : Live().rbegin()->second;
    // Destroying the renderer frees every texture it made.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::Release(TextureSlot& slot) {
    if (!slot.texture) return;
    auto it = Live().find(slot.generation);
    if (it != Live().end()) {
        Renderer& r = *it->second;
        auto* texture = static_cast<SDL_Texture*>(slot.texture);
        if (r.batchTexture_ == texture) r.Flush();
        if (r.batchTexture_ == texture) r.batchTexture_ = nullptr;
        if (r.copies_ && r.copies_->HasCopiesOf(texture)) {
            r.Flush(); // pending blits may use its copies
            r.copies_->Forget(texture);
        }
        SDL_DestroyTexture(static_cast<SDL_Texture*>(slot.texture));
        ++r.texturesFreed_;
    }
    slot.texture = nullptr;
    slot.generation = 0;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}
int Renderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Renderer::SetPicture(int x, int y, int width, int height) {
    Flush();
    picX_ = x;
    picY_ = y;
    picW_ = width > 0 ? width : 1;
    picH_ = height > 0 ? height : 1;
    SDL_Rect vp{picX_, picY_, picW_, picH_};
    SDL_RenderSetViewport(renderer_, &vp);
    if (recording_) {
        RecordedDraw d;
        d.kind = RecordedDraw::Kind::Viewport;
        d.x = picX_, d.y = picY_, d.width = picW_, d.height = picH_;
        recording_->draws.push_back(std::move(d));
    }
}

void Renderer::Record(DrawRecording* into) {
    Flush();
    recording_ = into;
}

void Renderer::BeginFrame(Color clear) {
    batch_.clear();
    batchIndices_.clear();
    blits_.clear();
    blitQuads_.clear();
    oneOff_.clear();
    batchTexture_ = nullptr;
    // A clear covers the whole output; only letterbox bars need a second, black one.
    bool bars = picX_ != 0 || picY_ != 0 || picW_ != outputWidth() || picH_ != outputHeight();
    auto record = [&](RecordedDraw::Kind kind, uint8_t r, uint8_t g, uint8_t b) {
        if (!recording_) return;
        RecordedDraw d;
        d.kind = kind;
        d.r = r, d.g = g, d.b = b, d.a = 255;
        d.width = picW_, d.height = picH_;
        recording_->draws.push_back(std::move(d));
    };
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        record(RecordedDraw::Kind::Clear, 0, 0, 0);
    }
    SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), 255);
    if (!bars) {
        SDL_RenderClear(renderer_);
        record(RecordedDraw::Kind::Clear, To8(clear.r), To8(clear.g), To8(clear.b));
        return;
    }
    SDL_Rect all{0, 0, picW_, picH_};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE); // an opaque fill needs no blending
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    record(RecordedDraw::Kind::FillRect, To8(clear.r), To8(clear.g), To8(clear.b));
}

void Renderer::Draw(SDL_Texture* texture, const DrawVertex* verts, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!copies_ || !texture) {
        Append(texture, verts, vertexCount, indices, indexCount);
        return;
    }
    // Quads (as Mesh::AddQuad lays them out) that a prepared copy can stand in for are drawn
    // from it; the triangles between them go as they are.
    auto quadAt = [&](int i) {
        const int* q = indices + i;
        int b = q[0];
        if (b < 0 || b + 4 > vertexCount) return -1;
        for (int k = 1; k < 6; ++k)
            if (q[k] != b + kQuadIndices[k]) return -1;
        return b;
    };
    // A turned copy lands on whole pixels at a turn step of its own, so quads that meet
    // (the nine pieces of a sliced image) would each move their own way and open seams
    // between them: those go to SDL together, which fills shared sides without a gap.
    FindJoinedQuads(verts, indexCount, quadAt, quadCorners_, joinedQuads_);
    int done = 0;
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        const int b = quadAt(i);
        if (b < 0) continue;
        // Whatever came before it goes first.
        if (i > done) {
            Append(texture, verts, vertexCount, indices + done, i - done);
            done = i;
        }
        if (DrawPrepared(texture, verts + b, joinedQuads_[size_t(i / 6)])) done = i + 6;
    }
    Append(texture, verts, vertexCount, indices + done, indexCount - done);
}

void Renderer::Append(SDL_Texture* texture, const DrawVertex* verts, int vertexCount, const int* indices, int indexCount) {
    if (indexCount <= 0) return;
    // Only the vertices these triangles use: a batch drawn in pieces copies each once.
    int lo = vertexCount, hi = -1;
    for (int i = 0; i < indexCount; ++i) {
        lo = std::min(lo, indices[i]);
        hi = std::max(hi, indices[i]);
    }
    if (lo < 0 || hi >= vertexCount) {
        Log::Error("Renderer: triangles index vertex " + std::to_string(lo < 0 ? lo : hi) + " of " +
                   std::to_string(vertexCount) + "; not drawn");
        return;
    }
    int count = hi - lo + 1;
    if (!blits_.empty() || texture != batchTexture_ || batch_.size() + size_t(count) > 60000) {
        Flush();
        batchTexture_ = texture;
    }
    const int base = int(batch_.size());
    batch_.resize(batch_.size() + size_t(count));
    BatchVertex* out = batch_.data() + base;
    // A draw's vertices mostly share one colour: it is converted once per run of them.
    Color last = verts[lo].color;
    uint8_t rgba[4] = {To8(last.r), To8(last.g), To8(last.b), To8(last.a)};
    for (int i = lo; i <= hi; ++i) {
        const DrawVertex& v = verts[i];
        if (!(v.color == last)) {
            last = v.color;
            rgba[0] = To8(last.r), rgba[1] = To8(last.g), rgba[2] = To8(last.b), rgba[3] = To8(last.a);
        }
        *out++ = {v.position.x, v.position.y, rgba[0], rgba[1], rgba[2], rgba[3], v.uv.x, v.uv.y};
    }
    const size_t firstIndex = batchIndices_.size();
    batchIndices_.resize(firstIndex + size_t(indexCount));
    int* outIndex = batchIndices_.data() + firstIndex;
    const int shift = base - lo;
    for (int i = 0; i < indexCount; ++i) outIndex[i] = indices[i] + shift;
    SnapRectangles(base, int(firstIndex));
    if (software_ && texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SplitForSoftwareRasteriser(batch_, batchIndices_, firstIndex, tw, th);
    }
}

void Renderer::SnapRectangles(int firstVertex, int firstIndex) {
    // The software renderer copies an upright rectangle (top-left first, see Mesh::AddQuad)
    // into the whole pixels its corners fall in, where two triangles would cover the pixels
    // whose centres are inside (a centre on the top or left edge counts as inside). Corners
    // moved to those pixels' edges make both the same.
    for (size_t i = size_t(firstIndex); i + 6 <= batchIndices_.size(); i += 6) {
        int b = batchIndices_[i];
        bool quad = b >= firstVertex && size_t(b) + 4 <= batch_.size();
        for (int k = 0; quad && k < 6; ++k) quad = batchIndices_[i + size_t(k)] == b + kQuadIndices[k];
        if (!quad) continue;
        BatchVertex* v = &batch_[size_t(b)];
        if (v[0].y != v[1].y || v[1].x != v[2].x || v[2].y != v[3].y || v[3].x != v[0].x) continue;
        for (int k = 0; k < 4; ++k) {
            v[k].x = std::ceil(v[k].x - 0.5f);
            v[k].y = std::ceil(v[k].y - 0.5f);
        }
    }
}

void Renderer::DrawQuad(SDL_Texture* texture, const Vec2 c[4], Color color, Vec2 uvMin, Vec2 uvMax) {
    DrawVertex v[4] = {{c[0], color, {uvMin.x, uvMin.y}},
                       {c[1], color, {uvMax.x, uvMin.y}},
                       {c[2], color, {uvMax.x, uvMax.y}},
                       {c[3], color, {uvMin.x, uvMax.y}}};
    Draw(texture, v, 4, kQuadIndices, 6);
}

void Renderer::UsePreparedCopies(bool on, size_t budgetBytes) {
    Flush();
    SDL_RendererInfo info{};
    // A GPU turns and stretches quads for free; only the off-screen surface is ours to blend
    // into.
    bool software = surface_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (budgetBytes == 0) budgetBytes = kCopyBudgetBytes;
    if (on && software) {
        if (!copies_ || copies_->budget() != budgetBytes) copies_ = std::make_unique<CopyCache>(budgetBytes);
    } else {
        copies_.reset();
    }
}

bool Renderer::DrawPrepared(SDL_Texture* texture, const DrawVertex c[4], bool joined) {
    // One colour: the copy is made in white and tinted as it lands.
    for (int k = 1; k < 4; ++k)
        if (To8(c[k].color.r) != To8(c[0].color.r) || To8(c[k].color.g) != To8(c[0].color.g) ||
            To8(c[k].color.b) != To8(c[0].color.b) || To8(c[k].color.a) != To8(c[0].color.a))
            return false;
    if (To8(c[0].color.a) == 0) return false;
    const Vec2 p0 = c[0].position, e1 = c[1].position - p0, e2 = c[3].position - p0;
    const Vec2 gap = c[2].position - (p0 + e1 + e2);
    const float w = e1.Length(), h = e2.Length();
    if (!(w >= 1 && h >= 1 && w < 16384 && h < 16384) || std::fabs(gap.x) + std::fabs(gap.y) > 0.01f) return false;
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > 1e-3f * w * h) return false; // sheared
    const Vec2 uvGap = c[2].uv - (c[1].uv + c[3].uv - c[0].uv);
    if (std::fabs(uvGap.x) + std::fabs(uvGap.y) > 1e-4f) return false; // not a plain rectangle of the texture
    // Wholly off the picture: the renderer skips it at no cost.
    float minX = std::min({c[0].position.x, c[1].position.x, c[2].position.x, c[3].position.x});
    float maxX = std::max({c[0].position.x, c[1].position.x, c[2].position.x, c[3].position.x});
    float minY = std::min({c[0].position.y, c[1].position.y, c[2].position.y, c[3].position.y});
    float maxY = std::max({c[0].position.y, c[1].position.y, c[2].position.y, c[3].position.y});
    if (maxX <= 0 || maxY <= 0 || minX >= float(picW_) || minY >= float(picH_)) return false;

    CopyKey key;
    key.source = texture;
    const int uvCorner[3] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        key.uv[2 * k] = UvKey(c[uvCorner[k]].uv.x);
        key.uv[2 * k + 1] = UvKey(c[uvCorner[k]].uv.y);
    }
    Vec2 corners[4], uv[4] = {c[0].uv, c[1].uv, c[2].uv, c[3].uv};
    int copyW = 0, copyH = 0;
    float x0 = 0, y0 = 0;
    const bool upright = e1.y == 0 && e2.x == 0 && e1.x > 0 && e2.y > 0;
    if (joined && !upright) return false;
    if (upright) {
        // The pixels SnapRectangles gives the quad.
        x0 = std::ceil(p0.x - 0.5f);
        y0 = std::ceil(p0.y - 0.5f);
        copyW = int(std::ceil(c[2].position.x - 0.5f) - x0);
        copyH = int(std::ceil(c[2].position.y - 0.5f) - y0);
        if (copyW < 1 || copyH < 1 || copyW * copyH > 2 * picW_ * picH_) return false;
        key.width = copyW;
        key.height = copyH;
        corners[0] = {0, 0};
        corners[1] = {float(copyW), 0};
        corners[2] = {float(copyW), float(copyH)};
        corners[3] = {0, float(copyH)};
    } else {
        constexpr float kTau = 6.2831853f;
        key.turn = int(std::lround(std::atan2(e1.y, e1.x) / kTau * kTurnSteps));
        key.turn = (key.turn % kTurnSteps + kTurnSteps) % kTurnSteps;
        key.mirrored = e1.x * e2.y - e1.y * e2.x < 0; // y runs down: an unmirrored quad turns clockwise
        key.width = int(std::lround(w));
        key.height = int(std::lround(h));
        const float a = float(key.turn) * kTau / kTurnSteps, cs = std::cos(a), sn = std::sin(a);
        const Vec2 f1{cs * float(key.width), sn * float(key.width)};
        const Vec2 f2 = Vec2{-sn * float(key.height), cs * float(key.height)} * (key.mirrored ? -1.0f : 1.0f);
        // An even size puts the copy's centre on a pixel corner, where the quad's is moved to.
        copyW = 2 * int(std::ceil((std::fabs(f1.x) + std::fabs(f2.x)) / 2 + 1));
        copyH = 2 * int(std::ceil((std::fabs(f1.y) + std::fabs(f2.y)) / 2 + 1));
        if (copyW * copyH > kMaxTurnedArea) return false;
        const Vec2 mid{float(copyW / 2), float(copyH / 2)};
        corners[0] = mid - f1 * 0.5f - f2 * 0.5f;
        corners[1] = corners[0] + f1;
        corners[2] = corners[1] + f2;
        corners[3] = corners[0] + f2;
        // Without the sine's rounding noise, an edge meant to lie on a pixel edge stays there.
        for (Vec2& p : corners) p = {std::round(p.x * 1024) / 1024, std::round(p.y * 1024) / 1024};
        const Vec2 centre = (c[0].position + c[2].position) * 0.5f;
        x0 = std::round(centre.x) - float(copyW / 2);
        y0 = std::round(centre.y) - float(copyH / 2);
    }
    // A quad that can be drawn from a copy always is, so that its pixels do not depend on
    // whether it was drawn before: a key asked for the first time gets a copy for this
    // frame only, kept from its second request on.
    bool worthMaking = false;
    const PreparedCopy* copy = copies_->Find(key, worthMaking);
    if (!copy) {
        Flush(); // making it draws through SDL, and may drop copies the batch is using
        std::unique_ptr<PreparedCopy> made = MakeCopy(texture, corners, uv, copyW, copyH);
        if (!made) return false;
        if (worthMaking) {
            copy = copies_->Insert(key, std::move(made));
        } else {
            copy = made.get();
            oneOff_.push_back(std::move(made));
        }
    }
    if (!batchIndices_.empty()) Flush();
    blits_.push_back({copy, int(x0), int(y0), To8(c[0].color.r), To8(c[0].color.g), To8(c[0].color.b), To8(c[0].color.a)});
    if (recording_) blitQuads_.push_back({texture, {c[0], c[1], c[2], c[3]}});
    return true;
}

std::unique_ptr<PreparedCopy> Renderer::MakeCopy(SDL_Texture* source, const Vec2 corners[4], const Vec2 uv[4], int width,
                                                  int height) {
    // Drawn by SDL into the corner of a texture kept for this (grown as copies need) and read
    // back: the copy holds what SDL would have drawn. A texture per copy would be memory
    // faulted in afresh each time; only the rare full-screen copy gets one of its own, so the
    // kept one stays small.
    constexpr int kKeptPixels = 1024 * 1024;
    SDL_Texture* target = nullptr;
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> own(nullptr, SDL_DestroyTexture);
    if (std::max(scratchW_, width) * std::max(scratchH_, height) > kKeptPixels) {
        own.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        target = own.get();
    } else {
        if (!scratch_ || scratchW_ < width || scratchH_ < height) {
            if (scratch_) SDL_DestroyTexture(scratch_);
            scratchW_ = std::max(scratchW_, width);
            scratchH_ = std::max(scratchH_, height);
            scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
            if (!scratch_) scratchW_ = scratchH_ = 0;
        }
        target = scratch_;
    }
    if (!target) return nullptr;
    auto copy = std::make_unique<PreparedCopy>();
    copy->width = width;
    copy->height = height;
    copy->pixels.resize(size_t(width) * size_t(height));
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &mode);
    const SDL_Rect area{0, 0, width, height};
    bool ok = SDL_SetRenderTarget(renderer_, target) == 0 && SDL_RenderSetViewport(renderer_, &area) == 0;
    if (ok) {
        // The texels as they are, alpha included, onto clear pixels: blending happens when
        // the copy lands. The viewport clips the drawing to the copy's corner.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        std::vector<GeometryVertex> v(4);
        for (int k = 0; k < 4; ++k) v[size_t(k)] = {corners[k].x, corners[k].y, 255, 255, 255, 255, uv[k].x, uv[k].y};
        std::vector<int> indices(kQuadIndices, kQuadIndices + 6);
        int tw = 0, th = 0;
        SDL_QueryTexture(source, nullptr, nullptr, &tw, &th);
        SplitForSoftwareRasteriser(v, indices, 0, tw, th);
        ok = SDL_RenderGeometry(renderer_, source, reinterpret_cast<const SDL_Vertex*>(v.data()), int(v.size()),
                                indices.data(), int(indices.size())) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels.data(), width * 4) == 0;
        SDL_SetTextureBlendMode(source, mode);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_Rect vp{picX_, picY_, picW_, picH_};
        SDL_RenderSetViewport(renderer_, &vp);
    }
    if (!ok) return nullptr;
    copy->FindSpans();
    return copy;
}

namespace {
// The picture's pixels on the off-screen surface, to blend into directly.
PixelTarget PictureIn(SDL_Surface* surface, int x, int y, int width, int height) {
    PixelTarget t;
    t.stride = surface->pitch / 4;
    t.pixels = static_cast<uint32_t*>(surface->pixels) + size_t(y) * size_t(t.stride) + size_t(x);
    t.width = width;
    t.height = height;
    return t;
}
} // namespace

void Renderer::SendGeometry(SDL_Texture* texture, const GeometryVertex* verts, int vertexCount, const int* indices,
                            int indexCount) {
    SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(verts), vertexCount, indices, indexCount);
    if (!recording_) return;
    static_assert(sizeof(RecordedDraw::Vertex) == sizeof(GeometryVertex));
    RecordedDraw d;
    d.kind = RecordedDraw::Kind::Geometry;
    d.texture = texture;
    const auto* first = reinterpret_cast<const RecordedDraw::Vertex*>(verts);
    d.vertices.assign(first, first + vertexCount);
    d.indices.assign(indices, indices + indexCount);
    recording_->draws.push_back(std::move(d));
}

void Renderer::Keep(KeptDraws& into, bool send) {
    Flush();
    into.Clear();
    into.generation = generation_;
    into.texturesFreed = texturesFreed_;
    keeping_ = &into;
    sending_ = send;
}

void Renderer::StopKeeping() {
    Flush();
    // A texture freed while keeping may be named in what was kept.
    if (keeping_ && keeping_->texturesFreed != texturesFreed_) keeping_->Clear();
    keeping_ = nullptr;
    sending_ = true;
}

bool Renderer::SendKept(const KeptDraws& kept) {
    // Nothing kept (or kept and dropped) is refused too, or a canvas would vanish.
    if (kept.generation == 0 || kept.generation != generation_ || kept.texturesFreed != texturesFreed_ || keeping_)
        return false;
    Flush();
    for (const KeptDraws::Batch& b : kept.batches)
        SendGeometry(b.texture, kept.vertices.data() + b.firstVertex, b.vertexCount, kept.indices.data() + b.firstIndex,
                     b.indexCount);
    ++keptSent_;
    return true;
}

void Renderer::Flush() {
    if (!batchIndices_.empty()) {
        if (keeping_) {
            keeping_->batches.push_back({batchTexture_, int(keeping_->vertices.size()), int(batch_.size()),
                                         int(keeping_->indices.size()), int(batchIndices_.size())});
            keeping_->vertices.insert(keeping_->vertices.end(), batch_.begin(), batch_.end());
            keeping_->indices.insert(keeping_->indices.end(), batchIndices_.begin(), batchIndices_.end());
        }
        if (sending_)
            SendGeometry(batchTexture_, batch_.data(), int(batch_.size()), batchIndices_.data(), int(batchIndices_.size()));
    }
    batch_.clear();
    batchIndices_.clear();
    if (blits_.empty()) return;
    SDL_RenderFlush(renderer_); // what SDL has queued lies below
    const PixelTarget target = PictureIn(surface_, picX_, picY_, picW_, picH_);
    for (const PendingBlit& b : blits_) BlendCopy(*b.copy, target, b.x, b.y, {b.r, b.g, b.b, b.a});
    if (recording_ && blitQuads_.size() == blits_.size()) {
        for (size_t i = 0; i < blits_.size(); ++i) {
            const PendingBlit& b = blits_[i];
            RecordedDraw d;
            d.kind = RecordedDraw::Kind::Blit;
            d.r = b.r, d.g = b.g, d.b = b.b, d.a = b.a;
            d.x = b.x, d.y = b.y, d.width = b.copy->width, d.height = b.copy->height;
            d.blend = true;
            d.texture = blitQuads_[i].texture;
            d.pixels = std::make_shared<const std::vector<uint32_t>>(b.copy->pixels);
            std::copy(blitQuads_[i].corners, blitQuads_[i].corners + 4, d.quad);
            recording_->draws.push_back(std::move(d));
        }
    }
    blits_.clear();
    blitQuads_.clear();
    oneOff_.clear();
}

void Renderer::DrawColumnTriangles(const Sprite& sprite, const DrawVertex* verts, int vertexCount, const int* indices,
                                   int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!copies_ || !surface_) {
        Draw(TextureOf(sprite), verts, vertexCount, indices, indexCount);
        return;
    }
    // Read again each time (64 texels): a cache by the sprite's address would hand a sprite
    // made later at a freed one's address the old one's column.
    const ColumnProfile profile = ColumnProfile::Of(sprite);
    Flush();
    SDL_RenderFlush(renderer_); // what SDL has queued lies below
    const PixelTarget target = PictureIn(surface_, picX_, picY_, picW_, picH_);
    BlendShadedTriangles(target, verts, vertexCount, indices, indexCount, profile);
}

void Renderer::Present() {
    Flush();
    if (window_) SDL_RenderPresent(renderer_);
}

bool Renderer::SavePng(const std::string& file, bool inBackground) {
    Flush();
    SDL_RenderFlush(renderer_);
    std::string error;
    bool ok = false;
    auto save = [&](const Png::Picture& picture) {
        if (!inBackground) return Png::Write(file, picture, error);
        Png::WriteInBackground(file, picture);
        return true;
    };
    if (surface_) {
        // The software target is in memory already: encode it where it is, with no copy.
        const int stride = surface_->pitch / 4;
        const auto* pixels = static_cast<const uint32_t*>(surface_->pixels) + size_t(picY_) * size_t(stride) + size_t(picX_);
        ok = save({pixels, picW_, picH_, stride});
    } else if (SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, picW_, picH_, 32, SDL_PIXELFORMAT_ARGB8888)) {
        // The viewport makes (0,0) the picture's corner.
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
        if (!ok) error = SDL_GetError();
        else ok = save({static_cast<const uint32_t*>(shot->pixels), shot->w, shot->h, shot->pitch / 4});
        SDL_FreeSurface(shot);
    } else {
        error = SDL_GetError();
    }
    if (!ok) Log::Error("Renderer: cannot write the frame '" + file + "': " + error);
    return ok;
}

uint32_t Renderer::ReadPixel(int x, int y) {
    Flush();
    SDL_RenderFlush(renderer_);
    if (!surface_ || x < 0 || y < 0 || x >= picW_ || y >= picH_) return 0;
    Uint32 argb = static_cast<const Uint32*>(surface_->pixels)[size_t(y + picY_) * size_t(surface_->pitch / 4) + size_t(x + picX_)];
    return (argb << 8) | (argb >> 24);
}

SDL_Texture* Renderer::TextureIn(const TextureSlot& slot) const {
    return slot.generation == generation_ ? static_cast<SDL_Texture*>(slot.texture) : nullptr;
}

SDL_Texture* Renderer::TextureOf(const Sprite& sprite) {
    TextureSlot& slot = sprite.slot();
    if (SDL_Texture* t = TextureIn(slot)) return t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels().data()), sprite.width(),
                                                        sprite.height(), 32, sprite.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* t = Upload(slot, s);
    SDL_FreeSurface(s);
    return t;
}

SDL_Texture* Renderer::Upload(TextureSlot& slot, SDL_Surface* surface) {
    if (slot.texture && slot.generation == generation_) {
        Flush(); // the batch may still use it
    }
    Release(slot);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    slot.texture = t;
    slot.generation = generation_;
    return t;
}

} // namespace eng
