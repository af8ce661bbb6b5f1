// Shells never leave the arena: the cannon keeps 15 shells live in the real arena with each
// obstacle group, its walls, and discs drifting to the cannon as enemies do. Every shell's
// speed stays within 0.1 % of 50 after every step.
//
// ./test runs a short soak per group; the full one (20,000 steps per group) runs with
//   RICOCHET_SOAK_STEPS=20000 build/release/tests/test_game --gtest_filter='ArenaSoak*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "arena_fixture.h"
#include "engine/core/random.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

int SoakSteps() {
    const char* v = std::getenv("RICOCHET_SOAK_STEPS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 600;
}

class ArenaSoakTest : public test::ArenaFixture {
protected:
    struct Drifter {
        eng::Handle<eng::SceneObject> object;
        eng::Rigidbody2D* rb;
    };
    // Kinematic discs coming in from the edges towards the cannon, as enemies will.
    void MakeDrifters(int n) {
        for (int i = 0; i < n; ++i) {
            auto* o = world().CreateObject("Drifter");
            o->SetTag("Enemy");
            auto* rb = o->AddComponent<eng::Rigidbody2D>();
            rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
            o->AddComponent<eng::CircleCollider2D>()->SetRadius(0.35f);
            drifters.push_back({o, rb});
            Respawn(drifters.back());
        }
    }
    void Respawn(Drifter& d) {
        float a = eng::Random::Range(0.0f, 6.2831853f);
        eng::Vec2 at{std::cos(a) * 4.8f, std::sin(a) * 8.8f};
        d.object->transform()->SetPosition({at.x, at.y, 0});
        float len = std::hypot(at.x, at.y);
        d.rb->SetVelocity({-at.x / len * 1.6f, -at.y / len * 1.6f});
    }
    void Drift() {
        for (Drifter& d : drifters) {
            eng::Vec3 p = d.object->transform()->position();
            if (std::hypot(p.x, p.y) < 1.3f) Respawn(d);
        }
    }

    std::vector<Drifter> drifters;
};

TEST_F(ArenaSoakTest, FifteenShellsStayInsideAtFullSpeedWithEveryGroup) {
    DataSystem::SetShellCount(1000000);
    DataSystem::SetSingleCannonFireRateLevel(10);
    eng::Random::Seed(7);
    LoadCannon();
    MakeDrifters(12);
    GameSystem::SetState(GameState::Playing);
    const int steps = SoakSteps();
    const float halfW = 5.4f, halfH = 9.6f;
    int escapes = 0, drifted = 0, peak = 0;
    for (int g = 1; g <= ObstacleManager::Instance()->GroupCount(); ++g) {
        SCOPED_TRACE(g);
        GameSystem::SetLevel(g);
        ObstacleManager::Instance()->Load();
        for (int step = 0; step < steps; ++step) {
            if (!Shells()->ReachedLimit() && Cannon()->FireState()) Cannon()->Fire();
            Drift();
            Step(1, 0.02); // one physics step a frame
            peak = std::max(peak, Shells()->Count());
            for (auto& h : Shells()->Shells()) {
                Shell* s = h.get();
                eng::Vec3 p = s->transform()->position();
                if (std::fabs(p.x) > halfW || std::fabs(p.y) > halfH) {
                    ++escapes;
                    s->Broken();
                    continue;
                }
                eng::Vec2 v = s->Rb()->velocity();
                if (std::fabs(std::hypot(v.x, v.y) - 50) > 0.05f) ++drifted;
            }
        }
        Shells()->ClearAll();
        EffectManager::Instance()->ClearAll();
    }
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(drifted, 0);
    EXPECT_EQ(peak, 15);
}

} // namespace
