// The plain page: Emscripten and SDL alone, nothing of the engine. It loads a recorded frame
// (frame_file.h, written by the arena bench page and put at /frame.bin by the page's script),
// makes its textures and replays its calls on the same 1080x1920 canvas each animation frame.
// The first replay's pixels go to the page's script for the comparison with the arena page's.
// The loop starts paused; the page's script runs it (bench_run) while it measures.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame_file.h"

namespace {

// Step runs after main has returned, so what it needs lives in these globals. They are filled in
// order: the renderer first, since Load makes textures with it, then g_frame and g_textures, which
// share one index.
SDL_Renderer* g_sdl = nullptr;
frame_file::Frame g_frame;
std::vector<SDL_Texture*> g_textures;

// slice copies the bytes out of the wasm heap, so the script's array outlives the caller's buffer.
EM_JS(void, js_drawn, (const uint8_t* pixels, int size), { benchDrawn(HEAPU8.slice(pixels, pixels + size)); });
EM_JS(void, js_ready, (), { benchReady(); });
EM_JS(void, js_fail, (const char* why), { benchFail(UTF8ToString(why)); });

// Draws run in recorded order, because a viewport stays in force for the draws after it.
void Replay() {
    using K = frame_file::Kind;
    for (const frame_file::Draw& d : g_frame.draws) {
        switch (d.kind) {
        case K::Viewport: {
            SDL_Rect vp{d.x, d.y, d.width, d.height};
            SDL_RenderSetViewport(g_sdl, &vp);
            break;
        }
        case K::Clear:
            SDL_SetRenderDrawColor(g_sdl, d.r, d.g, d.b, d.a);
            SDL_RenderClear(g_sdl);
            break;
        case K::FillRect: {
            SDL_Rect all{d.x, d.y, d.width, d.height};
            SDL_SetRenderDrawColor(g_sdl, d.r, d.g, d.b, d.a);
            SDL_SetRenderDrawBlendMode(g_sdl, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(g_sdl, &all);
            // Geometry without a texture blends by the renderer's draw mode, so an unblended fill
            // must not leave NONE behind. This restores the mode main sets.
            SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
            break;
        }
        case K::Geometry:
            // Read has checked that the index is -1 or within the textures, and Load made one for
            // each entry, so the lookup stays in range. The cast relies on Vertex having
            // SDL_Vertex's 20-byte layout.
            SDL_RenderGeometry(g_sdl, d.texture < 0 ? nullptr : g_textures[size_t(d.texture)],
                               reinterpret_cast<const SDL_Vertex*>(d.vertices.data()), int(d.vertices.size()),
                               d.indices.data(), int(d.indices.size()));
            break;
        }
    }
}

void Step() {
    Replay();
    SDL_RenderPresent(g_sdl);
}

bool Load(std::string& why) {
    std::FILE* file = std::fopen("/frame.bin", "rb");
    if (!file) return why = "no recorded frame at /frame.bin", false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // Only the n bytes read are appended: a 150,000-byte file arrives as 65,536, 65,536 and
    // 18,928.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    if (!frame_file::Read(bytes.data(), bytes.size(), g_frame, why)) return why = "/frame.bin: " + why, false;
    for (const frame_file::Texture& t : g_frame.textures) {
        SDL_Texture* made = SDL_CreateTexture(g_sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
        if (!made || SDL_UpdateTexture(made, nullptr, t.rgba.data(), t.width * 4) != 0)
            return why = std::string("cannot make a texture: ") + SDL_GetError(), false;
        // The stored pixels were copied unblended, so the blend mode has to be set again here for
        // the replay to match.
        SDL_SetTextureBlendMode(made, SDL_BlendMode(t.blendMode));
        SDL_SetTextureScaleMode(made, t.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        g_textures.push_back(made);
    }
    return true;
}

} // namespace

// Call it only after js_ready, when the main loop exists.
extern "C" EMSCRIPTEN_KEEPALIVE void bench_run(int on) {
    if (on) emscripten_resume_main_loop();
    else emscripten_pause_main_loop();
}

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return js_fail(SDL_GetError()), 1;
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, 360, 640, SDL_WINDOW_ALLOW_HIGHDPI);
    g_sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!g_sdl) return js_fail(SDL_GetError()), 1;
    SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
    std::string why;
    if (!Load(why)) return js_fail(why.c_str()), 1;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_sdl, &w, &h);
    // Recorded coordinates are replayed unscaled, so the sizes must match: at a pixel ratio of 2
    // the canvas would be 720x1280, and a 1080x1920 frame is refused.
    if (w != g_frame.width || h != g_frame.height) {
        why = "the canvas is " + std::to_string(w) + "x" + std::to_string(h) + ", the frame was drawn on " +
              std::to_string(g_frame.width) + "x" + std::to_string(g_frame.height);
        return js_fail(why.c_str()), 1;
    }
    Replay();
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    // Read before presenting, since the back buffer's contents are not guaranteed afterwards.
    if (SDL_RenderReadPixels(g_sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0)
        return js_fail(SDL_GetError()), 1;
    js_drawn(pixels.data(), int(pixels.size()));
    SDL_RenderPresent(g_sdl);
    // The first 0 ties Step to animation frames; the second lets main return. Pausing at once
    // keeps Step from running before the script asks.
    emscripten_set_main_loop(Step, 0, 0);
    emscripten_pause_main_loop();
    js_ready();
    return 0;
}
