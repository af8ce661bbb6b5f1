// Physics steps of the arena (15 shells at 50 units/s, N kinematic discs drifting to the
// centre) through our layer, contacts delivered to a component, against a plain Box2D world
// holding the same bodies, in the same run. Each iteration builds a fresh world (not timed)
// and runs the same fixed number of steps on it, so both sides simulate the same thing.
// Compare the per_step counters of BM_Layer/N and BM_Box2D/N:
//
//   taskset -c 3 build/release/bench/bench_physics_step --benchmark_enable_random_interleaving=true
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

// The open area is 10.8 by 19.2 units. A shell covers 50 * 0.02 = 1 unit in one step, which is the
// full thickness of a wall and more than its own 0.4 diameter, so positions at the ends of steps
// alone could miss a contact.
constexpr float kHalfW = 5.4f, kHalfH = 9.6f, kWall = 1.0f, kSpeed = 50.0f, kStep = 0.02f;
constexpr int kSteps = 100; // per fresh world: two seconds of play

// size holds full extents; the Box2D side halves them for SetAsBox.
struct Wall { eng::Vec2 center, size; };
// The walls lie outside the open area with their inner faces on its border: the right one is
// centred at x = 5.9 and starts at 5.4. The top and bottom ones are 12.8 wide, not 10.8, so they
// also close the corners.
const Wall kWalls[] = {
    {{0, kHalfH + kWall / 2}, {2 * kHalfW + 2 * kWall, kWall}},
    {{0, -kHalfH - kWall / 2}, {2 * kHalfW + 2 * kWall, kWall}},
    {{-kHalfW - kWall / 2, 0}, {kWall, 2 * kHalfH}},
    {{kHalfW + kWall / 2, 0}, {kWall, 2 * kHalfH}},
};

// The same layout for both worlds.
struct Layout {
    // Parallel arrays: index i names the same shell or disc here and in the body lists of both
    // worlds.
    std::vector<eng::Vec2> shells, shellVelocity, discs;
    std::vector<float> discRadius, discSpeed;
    // Reseeding for each layout gives every fresh world of one disc count the same start. Edge()
    // goes on drawing from this generator during the steps, so an added or reordered draw changes
    // everything that follows it.
    explicit Layout(int discCount) {
        eng::Random::Seed(17);
        for (int i = 0; i < 15; ++i) {
            shells.push_back({eng::Random::Range(-3.0f, 3.0f), eng::Random::Range(-6.0f, 6.0f)});
            float a = eng::Random::Range(0.0f, 6.2831f);
            shellVelocity.push_back(eng::Vec2{std::cos(a), std::sin(a)} * kSpeed);
        }
        for (int i = 0; i < discCount; ++i) {
            discs.push_back(Edge());
            // More discs are smaller, covering the same share of the arena.
            float k = std::sqrt(100.0f / float(discCount));
            // 100 discs give k = 1 and radii of 0.2 to 0.4; 1000 give k = 0.316 and radii of about
            // 0.06 to 0.13. Area goes with the radius squared, which cancels the larger count.
            discRadius.push_back(eng::Random::Range(0.2f, 0.4f) * k);
            discSpeed.push_back(eng::Random::Range(1.0f, 4.0f));
        }
    }
    // A random point on an ellipse with half-axes 4.6 and 8.8. That is 0.8 clear of the walls and
    // well outside the 1 unit radius at which Step sends a disc back.
    static eng::Vec2 Edge() {
        float a = eng::Random::Range(0.0f, 6.2831f);
        return {std::cos(a) * (kHalfW - 0.8f), std::sin(a) * (kHalfH - 0.8f)};
    }
};

// Velocity towards the origin. p must not be the origin itself, which has no direction; points
// from Edge() are at least 4.6 away.
eng::Vec2 Inwards(eng::Vec2 p, float speed) { return -p.Normalized() * speed; }

class Counter : public eng::Component {
public:
    void OnCollisionEnter2D(const eng::Collision2D&) override { ++hits; }
    long hits = 0;
};

struct LayerWorld {
    // Declared before the engine, so it is built first and destroyed last, spanning the engine's
    // whole life.
    eng::LogCapture quiet;
    std::unique_ptr<eng::Engine> engine;
    // pw and the lists below only borrow: what they point to belongs to the engine and goes with
    // it.
    eng::PhysicsWorld* pw = nullptr;
    std::vector<eng::Rigidbody2D*> shells, discs;
    std::vector<Counter*> counters;
    // Though declared last, it is filled before the constructor body runs, so the bodies can be
    // made from it there.
    Layout layout;

    explicit LayerWorld(int discCount) : layout(discCount) {
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, false);
        // The raw pointer is kept because ownership moves to the engine in the next statement,
        // while world() is still needed after it.
        auto* physics = new eng::PhysicsSystem();
        engine->AddSystem(std::unique_ptr<eng::EngineSystem>(physics), eng::PhysicsSystem::kOrder);
        pw = &physics->world();
        eng::World& w = engine->world();
        for (auto& wall : kWalls) {
            auto* obj = w.CreateObject("Wall");
            obj->transform()->SetPosition(wall.center);
            obj->AddComponent<eng::BoxCollider2D>()->SetSize(wall.size);
        }
        for (size_t i = 0; i < layout.shells.size(); ++i) {
            auto* obj = w.CreateObject("Shell");
            obj->transform()->SetPosition(layout.shells[i]);
            auto* rb = obj->AddComponent<eng::Rigidbody2D>();
            rb->SetBullet(true);
            rb->SetVelocity(layout.shellVelocity[i]);
            auto* c = obj->AddComponent<eng::CircleCollider2D>();
            c->SetRadius(0.2f);
            c->SetMaterial({0, 1});
            counters.push_back(obj->AddComponent<Counter>());
            shells.push_back(rb);
        }
        for (size_t i = 0; i < layout.discs.size(); ++i) {
            auto* obj = w.CreateObject("Disc");
            obj->transform()->SetPosition(layout.discs[i]);
            auto* rb = obj->AddComponent<eng::Rigidbody2D>();
            rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
            obj->AddComponent<eng::CircleCollider2D>()->SetRadius(layout.discRadius[i]);
            rb->SetVelocity(Inwards(layout.discs[i], layout.discSpeed[i]));
            discs.push_back(rb);
        }
    }
    // Steps the physics world directly, so no engine frame is part of the measured time.
    void Step() {
        pw->Step(kStep);
        // Contacts can change a shell's speed; setting it back to 50 keeps the load even over the
        // run. Box2DWorld does the same.
        for (auto* s : shells) s->SetVelocity(s->velocity().Normalized() * kSpeed);
        // A disc that comes within 1 unit of the centre restarts at the edge with its own speed,
        // so the count stays constant. One starting 4.6 away at speed 4 needs 3.6 / 4 = 0.9 s, or
        // 45 steps, so this does happen within the 100 steps.
        for (size_t i = 0; i < discs.size(); ++i)
            if (discs[i]->position().Length() < 1.0f) {
                eng::Vec2 p = Layout::Edge();
                discs[i]->transform()->SetPosition(p);
                discs[i]->SetVelocity(Inwards(p, layout.discSpeed[i]));
            }
    }
    long hits() const {
        long n = 0;
        for (auto* c : counters) n += c->hits;
        return n;
    }
};

// A rate that is inverted gives seconds per step: 5000 steps in 0.5 s show as 100 microseconds.
// The contact figure is a plain average and does not depend on time.
void PerStep(benchmark::State& state, long hits) {
    double steps = double(state.iterations()) * kSteps;
    state.counters["per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contacts/step"] = double(hits) / steps;
}

void BM_Layer(benchmark::State& state) {
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<LayerWorld>(int(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->Step();
        state.PauseTiming();
        // The counters die with the world, so they are read before the reset. Both happen while
        // the timer is paused, which keeps teardown out of the result.
        hits += w->hits();
        w.reset();
        state.ResumeTiming();
    }
    PerStep(state, hits);
}

class CountingListener : public b2ContactListener {
public:
    // Called by Box2D once when two fixtures begin to touch, not on each step they stay in touch.
    // Working out the world normal and points puts that cost into this side's step.
    void BeginContact(b2Contact* c) override {
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        ++hits;
    }
    long hits = 0;
};

struct Box2DWorld {
    b2World world{b2Vec2(0, 0)};
    CountingListener listener;
    std::vector<b2Body*> shells, discs;
    Layout layout;

    explicit Box2DWorld(int discCount) : layout(discCount) {
        // The world keeps only this pointer, so the listener must stay at its address. Holding the
        // whole struct in a unique_ptr ensures that.
        world.SetContactListener(&listener);
        for (auto& wall : kWalls) {
            b2BodyDef d;
            d.position.Set(wall.center.x, wall.center.y);
            b2Body* b = world.CreateBody(&d);
            b2PolygonShape box;
            // SetAsBox takes half extents: the 12.8 by 1 wall becomes 6.4 by 0.5.
            box.SetAsBox(wall.size.x / 2, wall.size.y / 2);
            b->CreateFixture(&box, 1);
        }
        for (size_t i = 0; i < layout.shells.size(); ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.bullet = true;
            d.fixedRotation = true;
            d.position.Set(layout.shells[i].x, layout.shells[i].y);
            d.linearVelocity.Set(layout.shellVelocity[i].x, layout.shellVelocity[i].y);
            b2Body* b = world.CreateBody(&d);
            b2CircleShape c;
            c.m_radius = 0.2f;
            b2FixtureDef f;
            // CreateFixture clones the shape, so a local one is enough.
            f.shape = &c;
            f.density = 1;
            f.friction = 0;
            f.restitution = 1;
            // By default Box2D lets slow impacts die without a bounce. A shell grazing a wall at 1
            // degree closes in at only about 0.87 units/s, and with a threshold of 0 it still
            // rebounds.
            f.restitutionThreshold = 0;
            b->CreateFixture(&f);
            shells.push_back(b);
        }
        for (size_t i = 0; i < layout.discs.size(); ++i) {
            b2BodyDef d;
            d.type = b2_kinematicBody;
            d.position.Set(layout.discs[i].x, layout.discs[i].y);
            eng::Vec2 v = Inwards(layout.discs[i], layout.discSpeed[i]);
            d.linearVelocity.Set(v.x, v.y);
            b2Body* b = world.CreateBody(&d);
            b2CircleShape c;
            c.m_radius = layout.discRadius[i];
            b->CreateFixture(&c, 1);
            discs.push_back(b);
        }
    }
    void Step() {
        world.Step(kStep, 8, 3);
        for (auto* s : shells) {
            b2Vec2 v = s->GetLinearVelocity();
            // Normalize leaves a vector of almost zero length as it is, so a stopped shell would
            // stay stopped rather than divide by zero.
            v.Normalize();
            s->SetLinearVelocity(kSpeed * v);
        }
        for (size_t i = 0; i < discs.size(); ++i)
            if (discs[i]->GetPosition().Length() < 1.0f) {
                eng::Vec2 p = Layout::Edge();
                // Done after world.Step has returned, since Box2D does not allow a body to be
                // moved this way during a step.
                discs[i]->SetTransform({p.x, p.y}, 0);
                eng::Vec2 v = Inwards(p, layout.discSpeed[i]);
                discs[i]->SetLinearVelocity({v.x, v.y});
            }
    }
};

void BM_Box2D(benchmark::State& state) {
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Box2DWorld>(int(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->Step();
        state.PauseTiming();
        hits += w->listener.hits;
        w.reset();
        state.ResumeTiming();
    }
    PerStep(state, hits);
}

} // namespace

// The argument is the disc count read through state.range(0). The time column covers a whole
// iteration of 100 steps; per_step is the figure for one.
BENCHMARK(BM_Box2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layer)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
