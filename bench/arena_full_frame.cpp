// One full frame of a stage at load, 1080x1920, as in the scene "Main": the boss (its walls,
// frame, halo, marks and HP bar, taking every bounce), 100 enemies drifting in and spinning,
// the cannon turning with its aiming line, 15 shells with trails, obstacle group 2 and the
// effects their contacts make, stepped and drawn by the engine; against the same Box2D bodies
// stepped raw (enemies as kinematic discs) plus the same quads, particles included, drawn raw
// through SDL, in the same run. The last line prints engine / raw. BM_ArenaFrameNoDraw is the
// same frame without drawing: game logic and physics alone.
//
//   cmake --preset release -DRICOCHET_BENCH=ON && cmake --build --preset release --target bench_arena_full_frame
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/bench/bench_arena_full_frame
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arena/base_cannon.h"
#include "arena/boss.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "arena/cannon_manager.h"
#include "arena/obstacle_manager.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "engine/anim/particle_emitter.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_mapping.h"
#include "flow/data_system.h"
#include "flow/game_system.h"
#include "flow/res_manager.h"
#include "framework/helpers/random_helper.h"
#include "framework/helpers/two_d_helper.h"

namespace {

constexpr float kStep = 0.02f; // one physics step a frame

struct Arena {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Renderer> renderer;

    Arena() {
        eng::Log::SetConsole(false);
        eng::Screen::SetSize(1080, 1920);
        eng::Random::Seed(3);
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, true);
        renderer = eng::Renderer::CreateSoftware(1080, 1920);
        eng::World& w = engine->world();
        eng::SceneLoader::BuildScene(w, eng::Json::parse(R"({"objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "backgroundColor": "#141826"}]},
            {"name": "ResManager", "components": [{"type": "SimpleAnimator"},
                {"type": "ResManager", "_shell": "arena/Shell", "_enemy": "arena/Enemy"}]},
            {"name": "GameElement", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasControl", "_name": "GameElement"}],
             "children": [{"template": "arena/Boss"}, {"template": "arena/EnemyManager"},
                          {"name": "Arena", "template": "arena/Arena"}]}]})"),
                                     "bench");
        DataSystem::Load();
        DataSystem::SetShellCount(1000000);
        DataSystem::SetSingleCannonFireRateLevel(10);
        CannonManager::Instance()->Init();
        CannonManager::Instance()->LoadCannon(false);
        CannonManager::Instance()->ShowCannon();
        GameSystem::SetLevel(2); // no thorns: the 15 shells stay
        ObstacleManager::Instance()->Load();
        GameSystem::SetState(GameState::Playing);
        // The boss takes every hit and never dies; enemies die as in play and are replaced,
        // so every frame holds a hundred.
        Boss::Instance()->ChangeBody();
        Boss::Instance()->ShowMarks();
        Boss::Instance()->Load(2);
        Boss::Instance()->SetCurHp(1e9f);
        EnemyManager::Instance()->SetCollisionAll(false);
        for (int i = 0; i < 100; ++i) AddEnemy(true);
        // Fill the arena to the limit and let the trails grow.
        for (int i = 0; i < 60 * 12 && ShellManager::Instance()->Count() < 15; ++i) Frame();
        for (int i = 0; i < 60; ++i) Frame();
    }
    // Anywhere in the arena away from the cannon at load; later from the edges.
    void AddEnemy(bool anywhere) {
        eng::Vec2 p;
        if (anywhere) {
            do p = {Zeph::RandomHelper::RandomValue(-5.0f, 5.0f), Zeph::RandomHelper::RandomValue(-9.0f, 9.0f)};
            while (std::hypot(p.x, p.y) < 3);
        } else {
            float a = Zeph::RandomHelper::RandomValue(0.0f, 6.2831853f);
            p = {std::cos(a) * 5.2f, std::sin(a) * 9.3f};
        }
        if (eng::SceneObject* o = ResManager::Instance()->CreateEnemy({p.x, p.y, 0})) {
            Enemy* e = o->GetComponent<Enemy>();
            e->SetBody(Boss::Instance()->Index(), false);
            e->Collision = false;
        }
    }
    void Frame() {
        // Enemies at the cannon leave; killed ones and those come back from the edges.
        for (Enemy* e : EnemyManager::Instance()->Enemies()) {
            eng::Vec3 p = e->transform()->position();
            if (std::hypot(p.x, p.y) < 1.0f) e->Broke(false);
        }
        while (EnemyManager::Instance()->Count() < 100) AddEnemy(false);
        if (BaseCannon* c = CannonManager::Instance()->CurCannon(); c && !ShellManager::Instance()->ReachedLimit())
            c->Fire();
        engine->Frame(kStep);
    }
};

Arena& TheArena() {
    static Arena a;
    return a;
}

// The same bodies as plain Box2D, and the same number of quads through SDL.
struct Raw {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> shells;
    int enemies = 0;
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };
    std::vector<Quad> quads;

    explicit Raw(Arena& a) {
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
            float r = circle->radius() * circle->transform()->lossyScale().x;
            b2BodyDef d;
            d.position.Set(p.x, p.y);
            b2CircleShape shape;
            shape.m_radius = r;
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
        // Quads: every image at its place, one per live particle, as the engine drew them.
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
};

std::map<std::string, double> g_times;

void BM_ArenaFrame(benchmark::State& state) {
    Arena& a = TheArena();
    for (auto _ : state) {
        a.Frame();
        eng::SceneRenderer::DrawWorld(*a.renderer, a.engine->world());
        SDL_RenderFlush(a.renderer->sdl());
    }
    state.counters["shells"] = double(ShellManager::Instance()->Count());
    state.counters["enemies"] = double(EnemyManager::Instance()->Count());
    size_t particles = 0;
    for (auto* pe : a.engine->world().FindAll<eng::ParticleEmitter>(false)) particles += pe->particles().size();
    state.counters["particles"] = double(particles);
}

// The same frame split: the engine's frame (input to late hooks, physics included) alone.
void BM_ArenaFrameNoDraw(benchmark::State& state) {
    Arena& a = TheArena();
    for (auto _ : state) a.Frame();
}

void BM_RawStepAndDraws(benchmark::State& state) {
    Arena& a = TheArena();
    Raw raw(a);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Renderer* r = a.renderer->sdl();
    for (auto _ : state) {
        raw.world.Step(kStep, 8, 3);
        for (b2Body* s : raw.shells) {
            b2Vec2 v = s->GetLinearVelocity();
            v.Normalize();
            s->SetLinearVelocity(50 * v);
        }
        SDL_SetRenderDrawColor(r, 20, 24, 38, 255);
        SDL_RenderClear(r);
        for (auto& q : raw.quads) SDL_RenderGeometry(r, q.texture, q.v, 4, idx, 6);
        SDL_RenderFlush(r);
    }
    state.counters["quads"] = double(raw.quads.size());
    state.counters["shells"] = double(raw.shells.size());
    state.counters["enemies"] = double(raw.enemies);
}

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) g_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStepAndDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaFrameNoDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_times.count("BM_ArenaFrame") && g_times.count("BM_RawStepAndDraws"))
        std::printf("full arena frame / raw step and draws: %.2f\n", g_times["BM_ArenaFrame"] / g_times["BM_RawStepAndDraws"]);
    benchmark::Shutdown();
    return 0;
}
