// The bench page of ours: the full arena (full_arena.h: the real engine and content, 100
// enemies, 15 shells) on the page's 1080x1920 canvas through the renderer the game uses in a
// browser, one frame per animation frame. "arena.html?mode=frame" steps and draws each frame
// as play does; "?mode=draw" draws the arena as it stands again each frame, the picture the
// plain page replays. The draw page records its first frame and hands it to the page's
// script (frame_file.h) with the canvas's pixels, for the plain page and the comparison.
// The loop starts paused; the page's script runs it (bench_run) while it measures.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/draw_recording.h"
#include "frame_file.h"
#include "full_arena.h"

namespace {

arena_bench::FullArena* g_arena = nullptr;
bool g_step = true;

EM_JS(void, js_publish, (const uint8_t* frame, int frameSize, const uint8_t* pixels, int pixelsSize), {
    benchPublish(HEAPU8.slice(frame, frame + frameSize), HEAPU8.slice(pixels, pixels + pixelsSize));
});
EM_JS(void, js_ready, (), { benchReady(); });
EM_JS(void, js_fail, (const char* why), { benchFail(UTF8ToString(why)); });

// A texture's pixels as they are, copied unblended into a target and read back.
bool ReadTexture(SDL_Renderer* r, SDL_Texture* t, frame_file::Texture& out) {
    int w = 0, h = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || SDL_GetTextureBlendMode(t, &blend) != 0 ||
        SDL_GetTextureScaleMode(t, &scale) != 0)
        return false;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    out.width = w, out.height = h;
    out.blendMode = uint8_t(blend);
    out.linear = scale != SDL_ScaleModeNearest;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    bool ok = SDL_SetRenderTarget(r, target) == 0 && SDL_RenderCopy(r, t, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), w * 4) == 0;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, scale);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    return ok;
}

// The recording with the textures it uses; false with why when it holds what the file cannot.
bool ToFile(SDL_Renderer* r, const eng::DrawRecording& rec, int width, int height, frame_file::Frame& f, std::string& why) {
    using K = eng::RecordedDraw::Kind;
    f.width = width, f.height = height;
    std::map<SDL_Texture*, int32_t> index;
    for (const eng::RecordedDraw& d : rec.draws) {
        frame_file::Draw out;
        out.r = d.r, out.g = d.g, out.b = d.b, out.a = d.a;
        out.x = d.x, out.y = d.y, out.width = d.width, out.height = d.height;
        out.blend = d.blend;
        switch (d.kind) {
        case K::Clear: out.kind = frame_file::Kind::Clear; break;
        case K::FillRect: out.kind = frame_file::Kind::FillRect; break;
        case K::Viewport: out.kind = frame_file::Kind::Viewport; break;
        case K::Geometry: out.kind = frame_file::Kind::Geometry; break;
        case K::Blit:
            // The renderer blends prepared copies into an off-screen surface only.
            why = "the frame holds a prepared copy, which a window's renderer never makes";
            return false;
        }
        if (d.kind == K::Geometry && d.texture) {
            auto [it, added] = index.emplace(d.texture, int32_t(f.textures.size()));
            if (added) {
                f.textures.emplace_back();
                if (!ReadTexture(r, d.texture, f.textures.back())) {
                    why = std::string("cannot read a texture back: ") + SDL_GetError();
                    return false;
                }
            }
            out.texture = it->second;
        }
        static_assert(sizeof(frame_file::Vertex) == sizeof(eng::RecordedDraw::Vertex));
        out.vertices.resize(d.vertices.size());
        if (!d.vertices.empty()) std::memcpy(out.vertices.data(), d.vertices.data(), d.vertices.size() * sizeof(frame_file::Vertex));
        out.indices.assign(d.indices.begin(), d.indices.end());
        f.draws.push_back(std::move(out));
    }
    return true;
}

void Step() {
    if (g_step) g_arena->Frame();
    g_arena->Draw();
    g_arena->renderer->Present();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bench_run(int on) {
    if (on) emscripten_resume_main_loop();
    else emscripten_pause_main_loop();
}

int main(int argc, char** argv) {
    g_step = !(argc > 1 && std::strcmp(argv[1], "draw") == 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return js_fail(SDL_GetError()), 1;
    // 360x640 points at the page's pixel ratio of 3: a 1080x1920 canvas.
    SDL_Window* window = SDL_CreateWindow("arena", 0, 0, 360, 640, SDL_WINDOW_ALLOW_HIGHDPI);
    std::unique_ptr<eng::Renderer> renderer = window ? eng::Renderer::CreateForWindow(window, false) : nullptr;
    if (!renderer) return js_fail(SDL_GetError()), 1;
    SDL_Renderer* sdl = renderer->sdl();
    const int width = renderer->outputWidth(), height = renderer->outputHeight();
    g_arena = new arena_bench::FullArena(std::move(renderer));
    for (int i = 0; i < 2; ++i) g_arena->Draw(); // every texture made
    if (!g_step) {
        eng::DrawRecording rec;
        g_arena->renderer->Record(&rec);
        g_arena->Draw();
        g_arena->renderer->Record(nullptr);
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0)
            return js_fail(SDL_GetError()), 1;
        frame_file::Frame f;
        std::string why;
        if (!ToFile(sdl, rec, width, height, f, why)) return js_fail(why.c_str()), 1;
        const std::vector<uint8_t> bytes = frame_file::Write(f);
        std::printf("recorded: %zu draws, %zu textures, %zu bytes\n", f.draws.size(), f.textures.size(), bytes.size());
        js_publish(bytes.data(), int(bytes.size()), pixels.data(), int(pixels.size()));
    }
    g_arena->renderer->Present();
    emscripten_set_main_loop(Step, 0, 0);
    emscripten_pause_main_loop();
    js_ready();
    return 0;
}
