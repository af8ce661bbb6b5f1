// A frame of 300 tinted sprites and 4 texts at 540x960 on the software surface, drawn by the
// engine's renderer (hierarchy walk, layout, meshes, batching), against the plain SDL program
// drawing the same picture: one clear, then SDL_RenderCopyF of the same textures into the
// same rectangles with colour and alpha modulation.
//
//   taskset -c 3 build/release/bench/bench_render_frame --benchmark_enable_random_interleaving=true
//       --benchmark_repetitions=15 --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_shapes.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_mapping.h"
#include "engine/ui/text.h"
#include "engine/ui/text_cache.h"

using namespace eng;

namespace {

struct Scene {
    std::unique_ptr<Engine> engine;
    // Owns the textures that copies point to, so it has to live as long as they are drawn.
    std::unique_ptr<Renderer> renderer;
    // One SDL_RenderCopyF call of the plain program, worked out ahead so that its timed loop does
    // no layout.
    struct Copy {
        SDL_Texture* texture;
        SDL_Color tint;
        SDL_FRect dst;
    };
    std::vector<Copy> copies;
    SDL_Color background{};

    Scene() {
        // The same size as the software renderer below; the two must change together.
        Screen::SetSize(540, 960);
        Options o;
        o.headless = true;
        engine = std::make_unique<Engine>(o, false);
        renderer = Renderer::CreateSoftware(540, 960);
        World& w = engine->world();
        std::string error;
        // The 300 images share these three sprites in turn, 100 each.
        std::shared_ptr<Sprite> sprites[3] = {
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "circle", "radius": 30}]})"), error),
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "star", "radius": 30}]})"), error),
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "roundedBox", "size": [60, 60], "radius": 12}]})"), error),
        };
        auto* canvas = w.CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 300; ++i) {
            auto* o = w.CreateObject("S", canvas, std::make_unique<RectTransform>());
            // The cast holds because the object was created with a RectTransform just above.
            auto* rt = static_cast<RectTransform*>(o->transform());
            rt->SetSizeDelta({64, 64});
            // A fixed scatter, the same on every run: i = 1 lands at (-463, -847), and i = 30
            // wraps to (-390, 690).
            rt->SetAnchoredPosition({float((i * 37) % 1000) - 500, float((i * 53) % 1800) - 900});
            auto* img = o->AddComponent<Image>();
            img->SetSprite(sprites[i % 3]);
            // The tints repeat every 35 images. Alpha 0.8 makes overlapping sprites blend, so the
            // drawing order shows in the picture.
            img->SetColor({float(i % 7) / 7, float(i % 5) / 5, 1, 0.8f});
        }
        for (int i = 0; i < 4; ++i) {
            auto* o = w.CreateObject("T", canvas, std::make_unique<RectTransform>());
            auto* rt = static_cast<RectTransform*>(o->transform());
            rt->SetSizeDelta({900, 60});
            rt->SetAnchoredPosition({0, float(i) * 400 - 700});
            auto* t = o->AddComponent<Text>();
            t->SetText("Score " + std::to_string(i * 1234) + " <color=#FFD54A>gold</color>");
            t->SetFontSize(44);
        }
        // One engine frame makes every texture; the plain program reuses them.
        SceneRenderer::DrawWorld(*renderer, w);
        View view = View::Main();
        // Clamps, then rounds to the nearest byte: the background's 0.08, 0.09 and 0.12 become 20,
        // 23 and 31.
        auto to8 = [](float v) { return Uint8(Clamp01(v) * 255.0f + 0.5f); };
        Color bg{0.08f, 0.09f, 0.12f, 1}; // the renderer's clear colour without a camera
        background = {to8(bg.r), to8(bg.g), to8(bg.b), 255};
        // Canvas y grows upwards and SDL's downwards, so the top left corner is taken at r.y +
        // r.height. Two corners are enough only because nothing here is rotated.
        auto rectOf = [&](const ScreenMapping& m, Rect r) {
            Vec2 tl = m({r.x, r.y + r.height}), br = m({r.x + r.width, r.y});
            return SDL_FRect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        };
        // Images are collected before texts and the copies are drawn in list order, so the texts
        // end up on top.
        for (Image* img : w.FindAll<Image>(false)) {
            Color c = img->color();
            copies.push_back({renderer->TextureOf(*img->sprite()), {to8(c.r), to8(c.g), to8(c.b), to8(c.a)},
                              rectOf(ScreenMapping::Of(*img->transform(), view), img->rectTransform()->rect())});
        }
        for (Text* t : w.FindAll<Text>(false)) {
            const Text::Cache& c = t->cache();
            // Only the position of this rect is used. Rounding it to whole pixels and taking the
            // size from the cache copies the text without scaling, and the white tint leaves its
            // colours unchanged.
            SDL_FRect d = rectOf(ScreenMapping::Of(*t->transform(), view), t->rectTransform()->rect());
            // Left-aligned at the top of its rect, at its own pixel size.
            copies.push_back({renderer->TextureIn(c.slot), {255, 255, 255, 255},
                              {std::round(d.x), std::round(d.y), float(c.width), float(c.height)}});
        }
    }
};

// Built once, on the first call, and shared by both benchmarks, so they draw with the same
// renderer and textures. Both call it before their loops, which keeps the set-up untimed.
Scene& TheScene() {
    static Scene s;
    return s;
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        SceneRenderer::DrawWorld(*s.renderer, s.engine->world());
        // SDL may queue drawing commands; the flush makes them run inside the iteration that
        // issued them.
        SDL_RenderFlush(s.renderer->sdl());
    }
}

void BM_PlainRenderCopy(benchmark::State& state) {
    Scene& s = TheScene();
    SDL_Renderer* r = s.renderer->sdl();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, s.background.r, s.background.g, s.background.b, 255);
        SDL_RenderClear(r);
        for (auto& c : s.copies) {
            // The modulation is stored in the texture, and many copies share one, so it must be
            // set again before each copy or the previous tint would carry over.
            SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(c.texture, c.tint.a);
            SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
        }
        SDL_RenderFlush(r);
    }
    // 300 images and 4 texts make 304; another number would mean the two sides do not draw the
    // same picture.
    state.counters["copies"] = double(s.copies.size());
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRenderCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
