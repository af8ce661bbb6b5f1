/*
 * Drives particle emitters and checks the number, place, look and age of their particles against
 * values worked out by hand. The fixture adds the animation system that advances emitters and
 * gives its own emitter a fixed lifetime of 1 s and speed of 2, so that the expected values are
 * exact. Frames() steps 0.05 s at a time, which makes 20 frames one lifetime. The last tests cover
 * emission by distance, where the emitter's path counts and not the time.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Particles : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<AnimationSystem>(), AnimationSystem::kOrder);
        Random::Seed(3);
        obj = world().CreateObject("Sparks");
        obj->transform()->SetPosition(Vec2{2, 1});
        e = obj->AddComponent<ParticleEmitter>();
        e->SetStartLifetime({1, 1});
        e->SetStartSpeed({2, 2});
    }
    void Frames(int n) { Step(n, 1.0 / 20); }

    SceneObject* obj = nullptr;
    ParticleEmitter* e = nullptr;
};

TEST_F(Particles, EmitsTheConfiguredCounts) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration;
        int frames;
        int expected;
    };
    // The counts follow from 0.05 s a frame and a 1 s life. Rate 20 gives one particle a frame: 10
    // in 10 frames, or 5 when a 0.25 s duration cuts it short. In the looping burst, 22 frames are
    // 1.1 s: the four from time 0 have expired, the four from 0.75 s remain.
    const Case cases[] = {
        {"burst on the first frame", 0, {{0, 12}}, false, 1, 1, 12},
        {"two bursts", 0, {{0, 5}, {0.5f, 7}}, false, 1, 12, 12},
        {"rate for half a second", 20, {}, true, 5, 10, 10},
        {"rate stops with a short duration", 20, {}, false, 0.25f, 15, 5},
        {"burst again each loop, the first ones expired", 0, {{0, 4}}, true, 0.75f, 22, 4},
        {"all gone after their lifetime", 0, {{0, 12}}, false, 1, 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stop(true) also drops the living particles; a plain Stop() would leave them to be
        // counted in the next case.
        e->Stop(true);
        e->SetRateOverTime(c.rate);
        e->SetBursts(c.bursts);
        e->SetLooping(c.looping);
        e->SetDuration(c.duration);
        e->Play();
        Frames(c.frames);
        EXPECT_EQ(e->particleCount(), c.expected);
    }
}

// One value in a data file must not take all memory or overflow a count.
TEST_F(Particles, HugeCountsAndRatesFromDataAreCapped) {
    LogCapture log;
    ASSERT_TRUE(SceneLoader::BuildScene(world(), Json::parse(R"({"objects": [
        {"name": "Flood", "components": [{"type": "ParticleEmitter", "maxParticles": 100000000,
            "rateOverTime": 3e38, "bursts": [{"time": 0, "count": 2000000000}], "startLifetime": 100}]},
        {"name": "Negative", "components": [{"type": "ParticleEmitter", "maxParticles": -5, "rateOverTime": -1e30}]}
    ]})"), "flood.json", {}));
    EXPECT_EQ(log.Count(LogLevel::Error, "maxParticles"), 2);
    Frames(5);
    // The burst alone asks for more than the cap, and the 100 s life keeps particles from expiring
    // during these frames.
    auto* flood = world().FindObject("Flood")->GetComponent<ParticleEmitter>();
    EXPECT_EQ(flood->particleCount(), ParticleEmitter::kMaxParticles);
    EXPECT_EQ(world().FindObject("Negative")->GetComponent<ParticleEmitter>()->particleCount(), 0);
}

TEST_F(Particles, StartValuesShapeAndLifetimeLook) {
    e->SetRateOverTime(0);
    e->SetStartSize({0.5f, 0.5f});
    e->SetStartColor({Color(1, 0, 0, 1), Color(1, 0, 0, 1)});
    e->SetColorOverLifetime(Color::White(), Color(1, 1, 1, 0));
    e->SetSizeOverLifetime(1, 0);
    e->SetShape(EmitterShape::Circle, 360, true);
    e->SetRadius(1);
    obj->transform()->SetLocalScale({2, 2, 1}); // radius, speed and size scale with it
    e->Emit(20);
    for (const Particle& p : e->particles()) {
        EXPECT_NEAR(Vec2::Distance(p.position, {2, 1}), 2, 1e-4f); // on the rim
        EXPECT_FLOAT_EQ(p.size, 1);
        EXPECT_EQ(p.color, Color(1, 0, 0, 1));
    }
    Frames(10); // half their life: half way out, half size, half faded
    for (const Particle& p : e->particles()) {
        // The rim at 1 * 2, plus the scaled speed 2 * 2 for 0.5 s, gives 4 units from the centre.
        EXPECT_NEAR(Vec2::Distance(p.position, {2, 1}), 4, 1e-3f);
        EXPECT_NEAR(p.size, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    }
}

TEST_F(Particles, PauseStopClearAndLocalSimulation) {
    e->SetRateOverTime(0);
    e->SetSimulationSpace(SimulationSpace::Local);
    e->SetShape(EmitterShape::Cone, 0, false);
    e->SetRadius(0);
    e->Emit(3);
    Frames(5);
    EXPECT_NEAR(e->particles()[0].position.y, 1.5f, 1e-4f); // up at 2 units/s for 0.25 s
    obj->transform()->SetPosition(Vec2{-2, 1}); // local particles travel with the emitter
    e->Pause();
    // 40 frames are 2 s, twice the lifetime, so the three survive only because pausing stops their
    // ageing.
    Frames(40);
    EXPECT_EQ(e->particleCount(), 3);
    EXPECT_NEAR(e->particles()[0].position.x, -2, 1e-4f);
    EXPECT_TRUE(e->isPlaying());
    e->Resume();
    Frames(1);
    EXPECT_NEAR(e->particles()[0].position.y, 1.6f, 1e-4f);
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 3); // run out on their own
    e->Clear();
    EXPECT_EQ(e->particleCount(), 0);
}

// A streak's particles: laid evenly along the way, in order, by distance rather than time.
TEST_F(Particles, EmitsByDistanceAlongTheWayInOrder) {
    e->SetRateOverTime(0);
    e->SetRadius(0);
    e->SetStartSpeed({0, 0});
    e->SetRateOverDistance(4); // one every quarter unit
    e->SetRenderMode(ParticleRenderMode::Streak);
    e->Play();
    Frames(1);
    ASSERT_EQ(e->particleCount(), 1); // where the way begins
    // Each move of 0.32 is longer than the 0.25 spacing, and the rest carries over: 0.07 after the
    // first, until the fourth, at 1.28 units, lays two. In all, 1.6 / 0.25 gives 6 with 0.1 left.
    for (int i = 1; i <= 5; ++i) {
        obj->transform()->SetPosition(Vec2{2 + 0.32f * float(i), 1});
        Frames(1);
    }
    // 1.6 units: six more, a quarter apart, the older ones behind; the last frame's newest.
    ASSERT_EQ(e->particleCount(), 7);
    const auto& ps = e->particles();
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(ps[i].position.x, 2 + 0.25f * float(i), 1e-4f) << i;
        if (i > 0) {
            EXPECT_LT(ps[i].age, ps[i - 1].age + 1e-6f) << i;
        }
    }
    // The head is the emitter's present place, 2 + 1.6, ahead of the newest particle at 3.5, so
    // the streak can reach all the way to it.
    Particle head;
    ASSERT_TRUE(e->StreakHead(head));
    EXPECT_NEAR(head.position.x, 3.6f, 1e-5f);
    EXPECT_EQ(head.age, 0);
    // Standing still makes none, and what there was runs out.
    Frames(25);
    EXPECT_EQ(e->particleCount(), 0);
}

// Switched off and on again, or cleared, a streak does not reach back to its old place.
TEST_F(Particles, StreakStartsAfreshWhenReusedOrCleared) {
    e->SetRateOverTime(0);
    e->SetRadius(0);
    e->SetStartSpeed({0, 0});
    e->SetRateOverDistance(4);
    e->SetRenderMode(ParticleRenderMode::Streak);
    e->Play();
    for (int i = 0; i < 4; ++i) {
        obj->transform()->SetPosition(Vec2{2 + 0.5f * float(i), 1});
        Frames(1);
    }
    ASSERT_GT(e->particleCount(), 3);
    for (bool viaPool : {true, false}) {
        SCOPED_TRACE(viaPool ? "switched off and on" : "cleared");
        if (viaPool) obj->SetActive(false);
        else e->Clear();
        // Moved while off, or just after clearing. Were the old place kept, the first pass would
        // lay particles along a jump of some 9.5 units, about 38 of them.
        obj->transform()->SetPosition(Vec2{-3, -6});
        if (viaPool) obj->SetActive(true);
        Frames(1);
        obj->transform()->SetPosition(Vec2{-3, -5.5f});
        Frames(1);
        // One where the new way begins and two more for the 0.5 units moved. They span y from -6
        // to -5.5, so none lies over 0.25 from the middle.
        ASSERT_EQ(e->particleCount(), 3);
        for (const Particle& p : e->particles()) EXPECT_LT(Vec2::Distance(p.position, {-3, -5.75f}), 0.3f);
    }
}

} // namespace
