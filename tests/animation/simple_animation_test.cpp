#include "animation/simple_animation.h"

#include <gtest/gtest.h>

#include <functional>

#include "anim_test_support.h"

using eng::Vec3;

namespace {

constexpr float kEps = 1e-4f;

class SimpleAnimationTest : public test::AnimFixture {};

// Reads the target within the frame it is destroyed (its memory lives to the frame's end),
// after the routines have run, to prove that nothing wrote to it.
struct Destroyer : eng::Component {
    long atFrame = -1;
    eng::Transform* target = nullptr;
    Vec3 before;
    bool checked = false;
    bool unchanged = false;
    void Update() override {
        if (eng::Time::frameCount() != atFrame) return;
        before = target->localScale();
        eng::Destroy(target->sceneObject());
    }
    void LateUpdate() override {
        if (eng::Time::frameCount() != atFrame) return;
        checked = true;
        unchanged = target->localScale() == before;
    }
};

TEST_F(SimpleAnimationTest, ScaleDelayFollowsItsClockAndReadsTheStartAfterIt) {
    struct Case {
        TimeType type;
        bool movesWhilePaused;
    } cases[] = {{TimeType::Game, false}, {TimeType::Animation, false}, {TimeType::UnScale, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        PauseGame(true);
        eng::Transform* tf = MakeTarget();
        bool done = false;
        Host()->StartRoutine(SimpleAnimation::ScaleAnim(tf, {3, 3, 3}, 0.5f, 0.5f, c.type, [&] { done = true; }));
        Step(15);
        tf->SetLocalScale({2, 2, 2}); // during the delay: the run must start from here
        StepSeconds(1.0);
        if (c.movesWhilePaused) {
            EXPECT_TRUE(done);
            EXPECT_EQ(tf->localScale(), Vec3(3, 3, 3));
            continue;
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(tf->localScale(), Vec3(2, 2, 2));
        PauseGame(false);
        StepSeconds(0.5);
        EXPECT_EQ(tf->localScale(), Vec3(2, 2, 2)) << "still in its delay";
        Step(15); // a quarter of the run, from the scale set during the delay
        EXPECT_NEAR(tf->localScale().x, 2.5f, 0.05f);
        StepSeconds(0.5);
        EXPECT_TRUE(done);
        EXPECT_EQ(tf->localScale(), Vec3(3, 3, 3));
    }
}

TEST_F(SimpleAnimationTest, EndsSilentlyWhenTheTargetGoesOrTheRoutineIsStopped) {
    struct Case {
        const char* name;
        float delay;
        bool stop; // stop the routine instead of destroying the target
    } cases[] = {{"destroyed while running", 0, false},
                 {"destroyed during the delay", 1.0f, false},
                 {"stopped while running", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Transform* tf = MakeTarget();
        auto* d = world().CreateObject("Destroyer")->AddComponent<Destroyer>();
        int calls = 0;
        eng::RoutineHandle h = Host()->StartRoutine(
            SimpleAnimation::ScaleAnim(tf, {0, 0, 0}, 1.0f, c.delay, TimeType::UnScale, [&] { ++calls; }));
        Step(30);
        if (c.stop) {
            Host()->StopRoutine(h);
            Vec3 s = tf->localScale();
            StepSeconds(2);
            EXPECT_EQ(tf->localScale(), s) << "keeps its last written value";
        } else {
            d->target = tf;
            d->atFrame = eng::Time::frameCount() + 1;
            Step();
            EXPECT_TRUE(d->checked);
            EXPECT_TRUE(d->unchanged);
            StepSeconds(2);
        }
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(SimpleAnimationTest, PrimitivesThatIgnoreTheirDelayMoveOnTheFirstStep) {
    // Each case starts its primitive with delay 1 and duration 1 towards 1 (or 100 degrees)
    // from 0, and reads the progress back.
    struct Case {
        const char* name;
        std::function<eng::Routine(eng::SceneObject*)> start;
        std::function<float(eng::SceneObject*)> progress;
        bool honoursDelay = false;
    };
    const TimeType u = TimeType::UnScale;
    const Case cases[] = {
        {"DisplacementAnim", [&](eng::SceneObject* o) { return SimpleAnimation::DisplacementAnim(o->transform(), {1, 0, 0}, 1, 1, u); },
         [](eng::SceneObject* o) { return o->transform()->localPosition().x; }},
        {"Rotate", [&](eng::SceneObject* o) { return SimpleAnimation::Rotate(o->transform(), eng::Quat::AngleZ(100), 1, 1, u); },
         [](eng::SceneObject* o) { return o->transform()->localEulerAngles().z / 100; }},
        {"AlphaAnim (graphic)", [&](eng::SceneObject* o) { o->GetComponent<eng::Image>()->SetAlpha(0); return SimpleAnimation::AlphaAnim(static_cast<eng::Graphic*>(o->GetComponent<eng::Image>()), 1, 1, 1, u); },
         [](eng::SceneObject* o) { return o->GetComponent<eng::Image>()->alpha(); }},
        {"AlphaAnim (group)", [&](eng::SceneObject* o) { o->GetComponent<eng::CanvasGroup>()->alpha = 0; return SimpleAnimation::AlphaAnim(o->GetComponent<eng::CanvasGroup>(), 1, 1, 1, u); },
         [](eng::SceneObject* o) { return o->GetComponent<eng::CanvasGroup>()->alpha; }},
        {"ColorAnim", [&](eng::SceneObject* o) { o->GetComponent<eng::Image>()->SetColor({0, 0, 0, 1}); return SimpleAnimation::ColorAnim(o->GetComponent<eng::Image>(), {1, 0, 0, 1}, 1, 1, u); },
         [](eng::SceneObject* o) { return o->GetComponent<eng::Image>()->color().r; }},
        {"ImageColorAnim", [&](eng::SceneObject* o) { o->GetComponent<eng::Image>()->SetColor({0, 0, 0, 1}); return SimpleAnimation::ImageColorAnim(o->GetComponent<eng::Image>(), {0, 1, 0, 1}, 1, 1, u); },
         [](eng::SceneObject* o) { return o->GetComponent<eng::Image>()->color().g; }},
        {"ImageFillAmountAnim", [&](eng::SceneObject* o) { o->GetComponent<eng::Image>()->SetFillAmount(0); return SimpleAnimation::ImageFillAmountAnim(o->GetComponent<eng::Image>(), 1, 1, 1, u); },
         [](eng::SceneObject* o) { return o->GetComponent<eng::Image>()->fillAmount(); }},
        {"ScaleAnim", [&](eng::SceneObject* o) { o->transform()->SetLocalScale({0, 0, 0}); return SimpleAnimation::ScaleAnim(o->transform(), {1, 1, 1}, 1, 1, u); },
         [](eng::SceneObject* o) { return o->transform()->localScale().x; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject* o = world().CreateObject(c.name);
        o->AddComponent<eng::Image>();
        o->AddComponent<eng::CanvasGroup>();
        Host()->StartRoutine(c.start(o));
        if (c.honoursDelay) {
            EXPECT_EQ(c.progress(o), 0.0f);
            continue;
        }
        EXPECT_NEAR(c.progress(o), 1.0f / 60, 1e-3f) << "one frame of progress when started";
        Step(29);
        EXPECT_NEAR(c.progress(o), 0.5f, 2e-3f);
    }
}

TEST_F(SimpleAnimationTest, ZeroDurationsAndDelaysFinishWhenStarted) {
    eng::Transform* tf = MakeTarget();
    int calls = 0;
    Host()->StartRoutine(SimpleAnimation::Delay(0, TimeType::Game, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    Host()->StartRoutine(SimpleAnimation::ScaleAnim(tf, {4, 4, 4}, 0, 0, TimeType::Game, [&] { ++calls; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tf->localScale(), Vec3(4, 4, 4));
}

TEST_F(SimpleAnimationTest, DelayCountsRealTimeWhateverTheScales) {
    eng::Time::SetTimeScale(0.25f);
    PauseGame(true);
    long calledAt = -1;
    long startedAt = eng::Time::frameCount();
    Host()->StartRoutine(SimpleAnimation::Delay(1.0f, TimeType::Game, [&] { calledAt = eng::Time::frameCount(); }));
    StepSeconds(1.2);
    ASSERT_NE(calledAt, -1);
    EXPECT_NEAR(double(calledAt - startedAt), 60.0, 1.0);
}

TEST_F(SimpleAnimationTest, TimeScaleAnimWritesTheStartFirstAndEndsOnRealTime) {
    // Pausing the game and scaling the engine must not change how long it takes.
    PauseGame(true);
    std::vector<float> scales;
    long calledAt = -1;
    const long startedAt = eng::Time::frameCount();
    Host()->StartRoutine(SimpleAnimation::TimeScaleAnim(0.25f, 0.25f, 0, TimeType::Game,
                                                        [&] { calledAt = eng::Time::frameCount(); }));
    scales.push_back(eng::Time::timeScale());
    for (int i = 0; i < 20 && calledAt < 0; ++i) {
        Step();
        scales.push_back(eng::Time::timeScale());
    }
    EXPECT_FLOAT_EQ(scales.front(), 1.0f) << "the first run frame writes the start value";
    EXPECT_FLOAT_EQ(scales.back(), 0.25f);
    ASSERT_NE(calledAt, -1);
    EXPECT_NEAR(double(calledAt - startedAt), 15.0, 1.0);
    for (size_t i = 1; i + 1 < scales.size(); ++i) {
        EXPECT_LT(scales[i], scales[i - 1]);
        EXPECT_GT(scales[i], 0.25f);
    }
}

} // namespace
