/*
 * Checks that ShakePosition moves an object around its start position and puts it back exactly. A
 * shake lives in a PositionShake component, which AnimationSystem advances on each Step. It can
 * run out, be stopped, or be replaced by another shake, and only running out calls the OnComplete
 * callback.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/position_shake.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Shake : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<AnimationSystem>(), AnimationSystem::kOrder);
        // The size of the offsets depends on random numbers; the seed keeps the checks on them
        // repeatable.
        Random::Seed(9);
        obj = world().CreateObject("Camera");
        obj->transform()->SetLocalPosition({1, 2, -10});
    }
    SceneObject* obj = nullptr;
};

TEST_F(Shake, MovesWithinStrengthDampsAndEndsExactlyAtTheStart) {
    int done = 0;
    ShakePosition(obj, 0.5f, 0.3f, 20, 90)->OnComplete([&] { ++done; });
    float early = 0, late = 0;
    // 29 frames are about 0.48 s, just short of the 0.5 s duration, so each offset is taken while
    // the shake runs. The 2 steps after the loop take it past the end.
    for (int i = 0; i < 29; ++i) {
        Step(1, 1.0 / 60);
        Vec3 d = obj->transform()->localPosition() - Vec3{1, 2, -10};
        EXPECT_LE(d.Length(), 0.3f + 1e-5f);
        EXPECT_EQ(d.z, 0);
        (i < 10 ? early : late) = std::max(i < 10 ? early : late, d.Length());
    }
    EXPECT_GT(early, 0.15f);
    EXPECT_LT(late, early); // damped
    Step(2, 1.0 / 60);
    EXPECT_EQ(obj->transform()->localPosition(), (Vec3{1, 2, -10}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(obj->GetComponent<PositionShake>(), nullptr);
    Step(10, 1.0 / 60);
    EXPECT_EQ(done, 1);
}

TEST_F(Shake, StoppedOrReplacedShakeGoesBackAndNeverCompletes) {
    int done = 0;
    ShakePosition(obj, 1, 0.5f)->OnComplete([&] { ++done; });
    Step(7, 1.0 / 60);
    // Stop restores the position at once, before another Step.
    obj->GetComponent<PositionShake>()->Stop();
    EXPECT_EQ(obj->transform()->localPosition(), (Vec3{1, 2, -10}));

    ShakePosition(obj, 1, 0.5f)->OnComplete([&] { ++done; });
    Step(7, 1.0 / 60);
    // Replaces a shake that has moved the object. Had it taken the current position as its start,
    // the object would end up off its place.
    ShakePosition(obj, 0.1f, 0.5f); // a new shake starts from the old start
    Step(30, 1.0 / 60);
    EXPECT_EQ(obj->transform()->localPosition(), (Vec3{1, 2, -10}));
    EXPECT_EQ(done, 0);
}

} // namespace
