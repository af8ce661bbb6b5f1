/*
 * Runs 20000 physics steps with fast shells and drifting discs inside four walls, and fails if a
 * shell's centre gets past a wall's inner face. A step hook holds the shells at constant speed.
 * After each step the loop sends discs that reached the centre back to a wall, then checks the
 * shells. The random seed is fixed, so the random choices repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/physics_fixture.h"

using namespace eng;

namespace {

// Fifteen shells at 50 units/s in a walled arena while a hundred kinematic discs keep
// drifting from the walls to the centre, reappearing at the walls (often right on a
// shell, which they then press against the wall). No shell may ever leave the arena.
class ArenaSoak : public test::PhysicsFixture {};

// In a fixed step of 0.02 s a shell covers 1 unit, as much as a wall is thick, so comparing end
// positions alone could miss a wall.
constexpr float kHalfW = 5.4f, kHalfH = 9.6f, kWall = 1.0f, kSpeed = 50.0f, kShellR = 0.2f;

Vec2 NearAWall() {
    float margin = Random::Range(0.3f, 1.2f);
    switch (Random::Range(0, 4)) {
    case 0: return {Random::Range(-kHalfW, kHalfW), kHalfH - margin};
    case 1: return {Random::Range(-kHalfW, kHalfW), -kHalfH + margin};
    case 2: return {kHalfW - margin, Random::Range(-kHalfH, kHalfH)};
    default: return {-kHalfW + margin, Random::Range(-kHalfH, kHalfH)};
    }
}

Vec2 RandomDirection() {
    float a = Random::Range(0.0f, 2 * kPi);
    return {std::cos(a), std::sin(a)};
}

TEST_F(ArenaSoak, NoShellEverLeaves) {
    const int steps = 20000;
    Random::Seed(5);
    Wall("Top", {0, kHalfH + kWall / 2}, {2 * kHalfW + 2 * kWall, kWall});
    Wall("Bottom", {0, -kHalfH - kWall / 2}, {2 * kHalfW + 2 * kWall, kWall});
    Wall("Left", {-kHalfW - kWall / 2, 0}, {kWall, 2 * kHalfH});
    Wall("Right", {kHalfW + kWall / 2, 0}, {kWall, 2 * kHalfH});

    std::vector<Rigidbody2D*> shells;
    for (int i = 0; i < 15; ++i)
        shells.push_back(Shell({Random::Range(-3.0f, 3.0f), Random::Range(-6.0f, 6.0f)}, RandomDirection() * kSpeed, kShellR)
                             ->GetComponent<Rigidbody2D>());
    struct Drifter { Rigidbody2D* rb; float speed; };
    std::vector<Drifter> discs;
    auto aim = [](Drifter& d, Vec2 from) { d.rb->SetVelocity(-from.Normalized() * d.speed); };
    for (int i = 0; i < 100; ++i) {
        Vec2 at = NearAWall();
        auto* o = Disc(at, Random::Range(0.3f, 0.6f));
        discs.push_back({o->GetComponent<Rigidbody2D>(), Random::Range(1.0f, 4.0f)});
        aim(discs.back(), at);
    }
    // Collisions can change a shell's speed, so it is set back to kSpeed here. A shell almost at
    // rest has no usable direction and gets a random one.
    int hook = physics->world().AddStepHook([&](float) {
        for (auto* s : shells) {
            Vec2 v = s->velocity();
            s->SetVelocity(v.SqrLength() > 1e-6f ? v.Normalized() * kSpeed : RandomDirection() * kSpeed);
        }
    });

    int escapes = 0, respawns = 0;
    for (int step = 0; step < steps; ++step) {
        FixedSteps(1);
        for (auto& d : discs)
            if (d.rb->position().Length() < 1.0f) {
                Vec2 at = NearAWall();
                d.rb->transform()->SetPosition(at);
                aim(d, at);
                ++respawns;
            }
        for (auto* s : shells) {
            Vec2 p = s->transform()->position().xy();
            // A shell touching the right wall has its centre at 5.4 - 0.2 = 5.2, so a centre past
            // 5.4 is already inside the wall.
            if (std::fabs(p.x) > kHalfW || std::fabs(p.y) > kHalfH) {
                if (++escapes <= 5) ADD_FAILURE() << "shell left the arena at step " << step << ": " << p.x << ", " << p.y;
                // Back to the centre, so one escape is not counted again in every later step.
                s->transform()->SetPosition(Vec2{0, 0});
            }
        }
    }
    // The hook holds the local shells by reference, so it must not outlive this function.
    physics->world().RemoveStepHook(hook);
    EXPECT_EQ(escapes, 0);
    EXPECT_GT(respawns, 1000); // the discs really kept coming
    for (auto* s : shells) EXPECT_NEAR(s->velocity().Length(), kSpeed, 0.01f);
}

} // namespace
