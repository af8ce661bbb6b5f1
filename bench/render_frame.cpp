// A frame of 300 tinted sprites and 20 texts at 540x960 on the software surface, drawn by the
// engine's renderer (hierarchy walk, layout, meshes, batching), against a plain loop of
// SDL_RenderGeometry calls drawing the same quads with the same textures.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_shapes.h"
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
    std::unique_ptr<Renderer> renderer;
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };
    std::vector<Quad> quads;

    Scene() {
        Screen::SetSize(540, 960);
        Options o;
        o.headless = true;
        engine = std::make_unique<Engine>(o, false);
        renderer = Renderer::CreateSoftware(540, 960);
        World& w = engine->world();
        std::string error;
        std::shared_ptr<Sprite> sprites[3] = {
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "circle", "radius": 30}]})"), error),
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "star", "radius": 30}]})"), error),
            SpriteShapes::Build(Json::parse(R"({"size": [64, 64], "shapes": [{"type": "roundedBox", "size": [60, 60], "radius": 12}]})"), error),
        };
        auto* canvas = w.CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 300; ++i) {
            auto* o = w.CreateObject("S", canvas, std::make_unique<RectTransform>());
            auto* rt = static_cast<RectTransform*>(o->transform());
            rt->SetSizeDelta({64, 64});
            rt->SetAnchoredPosition({float((i * 37) % 1000) - 500, float((i * 53) % 1800) - 900});
            auto* img = o->AddComponent<Image>();
            img->SetSprite(sprites[i % 3]);
            img->SetColor({float(i % 7) / 7, float(i % 5) / 5, 1, 0.8f});
        }
        for (int i = 0; i < 20; ++i) {
            auto* o = w.CreateObject("T", canvas, std::make_unique<RectTransform>());
            auto* rt = static_cast<RectTransform*>(o->transform());
            rt->SetSizeDelta({900, 60});
            rt->SetAnchoredPosition({0, float(i) * 90 - 900});
            auto* t = o->AddComponent<Text>();
            t->SetText("Score " + std::to_string(i * 1234) + " <color=#FFD54A>gold</color>");
            t->SetFontSize(44);
        }
        // One engine frame makes every texture; the plain loop reuses them.
        SceneRenderer::DrawWorld(*renderer, w);
        View view = View::Main();
        for (Image* img : w.FindAll<Image>(false)) {
            ScreenMapping m = ScreenMapping::Of(*img->transform(), view);
            Rect r = img->rectTransform()->rect();
            Color c = img->color();
            SDL_Color sc{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)};
            Vec2 p[4] = {m({r.x, r.y}), m({r.x + r.width, r.y}), m({r.x + r.width, r.y + r.height}), m({r.x, r.y + r.height})};
            Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            Quad q{renderer->TextureOf(*img->sprite()), {}};
            for (int k = 0; k < 4; ++k) q.v[k] = {{p[k].x, p[k].y}, sc, {uv[k].x, uv[k].y}};
            quads.push_back(q);
        }
        for (Text* t : w.FindAll<Text>(false)) {
            const Text::Cache& c = t->cache();
            ScreenMapping m = ScreenMapping::Of(*t->transform(), view);
            Rect r = t->rectTransform()->rect();
            float tw = float(c.width) / 0.5f, th = float(c.height) / 0.5f;
            Vec2 p[4] = {m({r.x, r.y + r.height}), m({r.x + tw, r.y + r.height}), m({r.x + tw, r.y + r.height - th}),
                         m({r.x, r.y + r.height - th})};
            Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Quad q{renderer->TextureIn(c.slot), {}};
            for (int k = 0; k < 4; ++k) q.v[k] = {{p[k].x, p[k].y}, SDL_Color{255, 255, 255, 255}, {uv[k].x, uv[k].y}};
            quads.push_back(q);
        }
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        SceneRenderer::DrawWorld(*s.renderer, s.engine->world());
        SDL_RenderFlush(s.renderer->sdl());
    }
}

void BM_PlainGeometryLoop(benchmark::State& state) {
    Scene& s = TheScene();
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Renderer* r = s.renderer->sdl();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& q : s.quads) SDL_RenderGeometry(r, q.texture, q.v, 4, idx, 6);
        SDL_RenderFlush(r);
    }
    state.counters["quads"] = double(s.quads.size());
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGeometryLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
