#pragma once
// What the arena frame benchmarks share: the engine with the arena loaded and the cannon
// firing, the same bodies and quads set up raw for the plain side, and the report that ends
// with the engine / raw ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/enemy.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_mapping.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"

namespace arena_bench {

constexpr float kStep = 0.02f; // one physics step a frame

// The engine at 1080x1920 with sceneJson built, the cannon loaded with shells to spare and
// obstacle group 2, playing.
struct ArenaEngine {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Renderer> renderer;

    explicit ArenaEngine(const char* sceneJson) {
        eng::Log::SetConsole(false);
        eng::Screen::SetSize(1080, 1920);
        eng::Random::Seed(3);
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, true);
        renderer = eng::Renderer::CreateSoftware(1080, 1920);
        eng::SceneLoader::BuildScene(engine->world(), eng::Json::parse(sceneJson), "bench");
        DataSystem::Load();
        DataSystem::SetShellCount(1000000);
        DataSystem::SetSingleCannonFireRateLevel(10);
        CannonManager::Instance()->Init();
        CannonManager::Instance()->LoadCannon(false);
        CannonManager::Instance()->ShowCannon();
        GameSystem::SetLevel(2); // no thorns: the 15 shells stay
        ObstacleManager::Instance()->Load();
        GameSystem::SetState(GameState::Playing);
    }
    void FireAndStep() {
        if (BaseCannon* c = CannonManager::Instance()->CurCannon(); c && !ShellManager::Instance()->ReachedLimit())
            c->Fire();
        engine->Frame(kStep);
    }
    void Draw() {
        eng::SceneRenderer::DrawWorld(*renderer, engine->world());
        SDL_RenderFlush(renderer->sdl());
    }
};

// The engine's bodies as plain Box2D (enemies as kinematic discs), and every image and live
// particle as a quad to draw raw through SDL.
struct Raw {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> shells;
    int enemies = 0;
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };
    std::vector<Quad> quads;

    explicit Raw(ArenaEngine& a) {
        eng::World& w = a.engine->world();
        for (auto* box : w.FindAll<eng::BoxCollider2D>(false)) {
            eng::Vec3 p = box->transform()->position(), s = box->transform()->lossyScale();
            b2BodyDef d;
            d.position.Set(p.x, p.y);
            d.angle = box->transform()->zRadians();
            b2PolygonShape shape;
            shape.SetAsBox(box->size().x * s.x / 2, box->size().y * s.y / 2);
            world.CreateBody(&d)->CreateFixture(&shape, 1);
        }
        for (auto* circle : w.FindAll<eng::CircleCollider2D>(false)) {
            eng::Vec3 p = circle->transform()->position();
            b2BodyDef d;
            d.position.Set(p.x, p.y);
            b2CircleShape shape;
            shape.m_radius = circle->radius() * circle->transform()->lossyScale().x;
            b2FixtureDef f;
            f.shape = &shape;
            f.density = 1;
            f.friction = 0;
            f.restitution = 1;
            f.restitutionThreshold = 0;
            if (circle->sceneObject()->CompareTag("Shell")) {
                d.type = b2_dynamicBody;
                d.bullet = true;
                d.fixedRotation = true;
                eng::Vec2 v = circle->sceneObject()->GetComponent<eng::Rigidbody2D>()->velocity();
                d.linearVelocity.Set(v.x, v.y);
                b2Body* b = world.CreateBody(&d);
                b->CreateFixture(&f);
                shells.push_back(b);
            } else if (Enemy* e = circle->sceneObject()->GetComponent<Enemy>()) {
                d.type = b2_kinematicBody;
                d.linearVelocity.Set(e->Velocity().x, e->Velocity().y);
                world.CreateBody(&d)->CreateFixture(&f);
                enemies++;
            } else {
                world.CreateBody(&d)->CreateFixture(&f);
            }
        }
        eng::View view = eng::View::Main();
        SDL_Texture* dot = nullptr;
        for (eng::Image* img : w.FindAll<eng::Image>(false)) {
            if (!img->sprite()) continue;
            eng::ScreenMapping m = eng::ScreenMapping::Of(*img->transform(), view);
            eng::Rect r = img->rectTransform()->rect();
            eng::Vec2 p[4] = {m({r.x, r.y}), m({r.x + r.width, r.y}), m({r.x + r.width, r.y + r.height}),
                              m({r.x, r.y + r.height})};
            Add(a.renderer->TextureOf(*img->sprite()), p, img->color());
            if (!dot) dot = a.renderer->TextureOf(*img->sprite());
        }
        for (auto* pe : w.FindAll<eng::ParticleEmitter>(false))
            for (const eng::Particle& pt : pe->particles()) {
                float h = pt.size / 2;
                eng::Vec2 p[4] = {view.WorldToScreen({pt.position.x - h, pt.position.y - h, 0}),
                                  view.WorldToScreen({pt.position.x + h, pt.position.y - h, 0}),
                                  view.WorldToScreen({pt.position.x + h, pt.position.y + h, 0}),
                                  view.WorldToScreen({pt.position.x - h, pt.position.y + h, 0})};
                Add(dot, p, pt.color);
            }
    }
    void Add(SDL_Texture* t, const eng::Vec2 (&p)[4], eng::Color c) {
        SDL_Color sc{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)};
        const eng::Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Quad q{t, {}};
        for (int k = 0; k < 4; ++k) q.v[k] = {{p[k].x, p[k].y}, sc, {uv[k].x, uv[k].y}};
        quads.push_back(q);
    }
    // One raw frame: the step (shells kept at full speed, as the game does) and the draws.
    void Frame(SDL_Renderer* r) {
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        world.Step(kStep, 8, 3);
        for (b2Body* s : shells) {
            b2Vec2 v = s->GetLinearVelocity();
            v.Normalize();
            s->SetLinearVelocity(50 * v);
        }
        SDL_SetRenderDrawColor(r, 20, 24, 38, 255);
        SDL_RenderClear(r);
        for (auto& q : quads) SDL_RenderGeometry(r, q.texture, q.v, 4, idx, 6);
        SDL_RenderFlush(r);
    }
    void Count(benchmark::State& state) const {
        state.counters["quads"] = double(quads.size());
        state.counters["shells"] = double(shells.size());
        state.counters["enemies"] = double(enemies);
    }
};

inline void CountParticles(benchmark::State& state, eng::World& w) {
    size_t particles = 0;
    for (auto* pe : w.FindAll<eng::ParticleEmitter>(false)) particles += pe->particles().size();
    state.counters["particles"] = double(particles);
}

// Keeps each run's time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the registered benchmarks and prints "label: engine / raw".
inline int RunWithRatio(int argc, char** argv, const char* engineRun, const char* rawRun, const char* label) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times.count(engineRun) && reporter.times.count(rawRun))
        std::printf("%s: %.2f\n", label, reporter.times[engineRun] / reporter.times[rawRun]);
    benchmark::Shutdown();
    return 0;
}

} // namespace arena_bench
