#include "engine/render/renderer.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <map>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"

namespace eng {

namespace {
uint32_t g_nextGeneration = 1;
std::map<uint32_t, Renderer*>& Live() {
    static std::map<uint32_t, Renderer*> m;
    return m;
}
Renderer* g_current = nullptr;

uint8_t To8(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }
} // namespace

TextureSlot::~TextureSlot() { Release(); }
void TextureSlot::Release() { Renderer::Release(*this); }

std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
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
    static_assert(sizeof(BatchVertex) == sizeof(SDL_Vertex) && offsetof(BatchVertex, r) == offsetof(SDL_Vertex, color) &&
                  offsetof(BatchVertex, u) == offsetof(SDL_Vertex, tex_coord));
    generation_ = g_nextGeneration++;
    Live()[generation_] = this;
    g_current = this;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
        if (it->second->batchTexture_ == slot.texture) it->second->Flush();
        if (it->second->batchTexture_ == slot.texture) it->second->batchTexture_ = nullptr;
        SDL_DestroyTexture(static_cast<SDL_Texture*>(slot.texture));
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
}

void Renderer::BeginFrame(Color clear) {
    batch_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
    // A clear covers the whole output; only letterbox bars need a second, black one.
    bool bars = picX_ != 0 || picY_ != 0 || picW_ != outputWidth() || picH_ != outputHeight();
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), 255);
    if (!bars) {
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_Rect all{0, 0, picW_, picH_};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE); // an opaque fill needs no blending
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::Draw(SDL_Texture* texture, const DrawVertex* verts, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (texture != batchTexture_ || batch_.size() + size_t(vertexCount) > 60000) {
        Flush();
        batchTexture_ = texture;
    }
    int base = int(batch_.size());
    for (int i = 0; i < vertexCount; ++i) {
        const DrawVertex& v = verts[i];
        batch_.push_back({v.position.x, v.position.y, To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a),
                          v.uv.x, v.uv.y});
    }
    for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + indices[i]);
    SnapRectangles(base, int(batchIndices_.size()) - indexCount);
}

void Renderer::SnapRectangles(int firstVertex, int firstIndex) {
    // The software renderer copies an upright rectangle (top-left first, see Mesh::AddQuad)
    // into the whole pixels its corners fall in, where two triangles would cover the pixels
    // whose centres are inside (a centre on the top or left edge counts as inside). Corners
    // moved to those pixels' edges make both the same.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (size_t i = size_t(firstIndex); i + 6 <= batchIndices_.size(); i += 6) {
        int b = batchIndices_[i];
        bool quad = b >= firstVertex && size_t(b) + 4 <= batch_.size();
        for (int k = 0; quad && k < 6; ++k) quad = batchIndices_[i + size_t(k)] == b + kQuad[k];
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
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Draw(texture, v, 4, idx, 6);
}

void Renderer::Flush() {
    if (!batchIndices_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(batch_.data()),
                           int(batch_.size()), batchIndices_.data(), int(batchIndices_.size()));
    batch_.clear();
    batchIndices_.clear();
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
