/*
 * Runs tweens and delays frame by frame on the fixture's world and checks where they stand after a
 * known number of frames. A frame lasts 1/60 s and StartRoutine takes the first step itself, so
 * Step(n) leaves a ScaleAnim without delay n + 1 steps in. Destroyer and Once act at chosen points
 * of a frame: their Update comes before the routine pass and their LateUpdate after it, so a test
 * can destroy a target and still read it.
 */
#include "animation/simple_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "anim_test_support.h"

using eng::Vec3;

namespace {

constexpr float kEps = 1e-4f;

class SimpleAnimationTest : public test::AnimFixture {};

// Reads the target within the frame it is destroyed (its memory lives to the frame's end),
// after the routines have run, to prove that nothing wrote to it.
struct Destroyer : eng::Component {
    // -1 matches no frame, so both callbacks stay idle until a test sets this together with the
    // target.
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

// The first 15 frames are 0.25 s, inside the 0.5 s delay. The next 1.0 s makes 1.25 s, more than
// delay and run together, so the UnScale case has finished while the two paused clocks have used
// up none of their delay.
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
        // 15 frames are 0.25 s of the 0.5 s run, which gives 2 + 0.5 * (3 - 2) = 2.5; the
        // tolerance covers one frame (0.033).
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
            // With the 30 frames before, this passes 2 s, the delay plus the run of the longest
            // case, so a tween that lived on would have called back by now.
            StepSeconds(2);
        }
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(h.IsRunning());
    }
}

// Runs a function once, from its Update or its LateUpdate.
struct Once : eng::Component {
    // Each is moved to a local before the call, so the running function survives an assignment to
    // its own member. The reset is needed because a moved-from std::function has an unspecified
    // value. An update function may set late, which then runs in the same frame.
    std::function<void()> update, late;
    void Update() override {
        if (auto f = std::move(update)) f();
        update = {};
    }
    void LateUpdate() override {
        if (auto f = std::move(late)) f();
        late = {};
    }
};

TEST_F(SimpleAnimationTest, TweensNeverWriteToATargetDestroyedBetweenTwoOfTheirSteps) {
    // Tweens step from what they resolved while nothing has been destroyed; these are the
    // moments a target can go between two steps. A write after the frame ends would touch
    // freed memory, which the sanitizer build reports.
    enum class When { LaterInItsStartFrame, ByACallbackBeforeItInThePass, ByACallbackAfterItInThePass };
    for (When when : {When::LaterInItsStartFrame, When::ByACallbackBeforeItInThePass,
                      When::ByACallbackAfterItInThePass}) {
        SCOPED_TRACE(int(when));
        eng::Transform* victim = MakeTarget("Victim");
        eng::Transform* other = MakeTarget("Other");
        auto* once = world().CreateObject("Once")->AddComponent<Once>();
        int victimCalls = 0;
        bool checked = false;
        // Must be called from an Update or from a tween's callback, so that the LateUpdate set
        // here still runs in the frame of the destruction.
        auto destroyVictim = [&] {
            // The memory lives to the frame's end: read it after the routines have run.
            once->late = [&, before = victim->localScale()] {
                checked = true;
                EXPECT_EQ(victim->localScale(), before);
            };
            eng::Destroy(victim->sceneObject());
        };
        auto startVictim = [&] {
            return Host()->StartRoutine(
                SimpleAnimation::ScaleAnim(victim, {5, 5, 5}, 1.0f, 0, TimeType::UnScale, [&] { ++victimCalls; }));
        };
        // Ends after 0.1 s, about 6 frames; its callback then destroys the victim in the middle of
        // the routine pass.
        auto startOther = [&] {
            Host()->StartRoutine(SimpleAnimation::ScaleAnim(other, {2, 2, 2}, 0.1f, 0, TimeType::UnScale, destroyVictim));
        };
        eng::RoutineHandle h;
        switch (when) {
        case When::LaterInItsStartFrame:
            Step(5); // the batch has settled on what it resolved
            // Runs ahead of the routine pass: the victim takes its first step inside StartRoutine
            // and is destroyed before the pass of the same frame reaches it.
            once->update = [&] {
                h = startVictim();
                destroyVictim();
            };
            break;
        case When::ByACallbackBeforeItInThePass:
            // Tweens are stepped in the order they were started, so the victim's step of that
            // frame is still to come when this one calls back.
            startOther();
            h = startVictim();
            break;
        case When::ByACallbackAfterItInThePass:
            // The victim has already been stepped when the callback destroys it, so its next step
            // would fall in a later frame, after the memory is gone.
            h = startVictim();
            startOther();
            break;
        }
        StepSeconds(1.5);
        EXPECT_TRUE(checked);
        EXPECT_EQ(victimCalls, 0);
        EXPECT_FALSE(h.IsRunning());
        eng::Destroy(other->sceneObject());
        eng::Destroy(once->sceneObject());
        Step();
    }
}

TEST_F(SimpleAnimationTest, CallbacksMayStartAndStopTweensInTheMiddleOfAPass) {
    // Many running tweens; one ending starts a few hundred more (the records move) and stops
    // one that comes after it.
    std::vector<eng::Transform*> running;
    for (int i = 0; i < 50; ++i) running.push_back(MakeTarget());
    std::vector<eng::Transform*> started;
    for (int i = 0; i < 300; ++i) started.push_back(MakeTarget());
    eng::Transform* ender = MakeTarget();
    eng::Transform* stopped = MakeTarget();
    eng::RoutineHandle stopMe;
    long calledAt = -1;
    float stoppedAt = -1;
    // Puts the scale at 0 first, so that a tween to 1 over 1 s stands at the number of its steps
    // divided by 60.
    auto scale = [](eng::Transform* t, float to, float duration, AnimCallback cb = {}) {
        t->SetLocalScale({0, 0, 0});
        return SimpleAnimation::ScaleAnim(t, {to, to, to}, duration, 0, TimeType::UnScale, std::move(cb));
    };
    for (auto* t : running) Host()->StartRoutine(scale(t, 1, 1));
    Host()->StartRoutine(scale(ender, 1, 0.1f, [&] {
        calledAt = eng::Time::frameCount();
        for (auto* t : started) Host()->StartRoutine(scale(t, 1, 1));
        stoppedAt = stopped->localScale().x; // it comes later in the pass and has not moved yet
        Host()->StopRoutine(stopMe);
    }));
    stopMe = Host()->StartRoutine(scale(stopped, 1, 1));
    // Stops after the frame in which ender called back, so the checks below see the state that
    // very pass left behind.
    for (int i = 0; i < 20 && calledAt < 0; ++i) Step();
    ASSERT_NE(calledAt, -1);
    for (auto* t : started) ASSERT_NEAR(t->localScale().x, 1.0f / 60, 1e-5f) << "one step in their first frame";
    EXPECT_EQ(stopped->localScale().x, stoppedAt) << "not stepped in the frame it was stopped";
    const float runningAt = running[49]->localScale().x;
    Step(10);
    EXPECT_EQ(stopped->localScale().x, stoppedAt);
    EXPECT_NEAR(started[0]->localScale().x, 11.0f / 60, 1e-5f);
    EXPECT_NEAR(running[49]->localScale().x, runningAt + 10.0f / 60, 1e-5f);
    // 50 + 300 = 350: ender and stopped no longer count, and none of the 1 s runs has ended yet.
    EXPECT_EQ(world().routines().Count(), running.size() + started.size());
}

// 0.055 s lies between three frames (0.050 s) and four (0.067 s), so the step at the start and the
// three after it reach the end scale. The awaiting body is resumed one Step() later.
TEST_F(SimpleAnimationTest, ACoroutineAwaitingATweenGoesOnInTheFrameItEnds) {
    eng::Transform* tf = MakeTarget();
    bool after = false;
    // Takes its data as parameters because those are copied into the coroutine frame and last
    // across the co_await; captures would stay behind in the lambda object.
    auto body = [](eng::Transform* t, bool* after) -> eng::Routine {
        co_await SimpleAnimation::ScaleAnim(t, {2, 2, 2}, 0.055f, 0, TimeType::UnScale);
        *after = true;
    };
    Host()->StartRoutine(body(tf, &after));
    Step(3);
    EXPECT_EQ(tf->localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(after);
    Step();
    EXPECT_TRUE(after);
}

TEST_F(SimpleAnimationTest, PrimitivesThatIgnoreTheirDelayMoveOnTheFirstStep) {
    // Each case starts its primitive with delay 1 and duration 1 towards 1 (or 100 degrees)
    // from 0, and reads the progress back.
    struct Case {
        const char* name;
        std::function<eng::Routine(eng::SceneObject*)> start;
        std::function<float(eng::SceneObject*)> progress;
        // True for ScaleAnim alone: it must still be at 0 once started, as its delay of 1 s has
        // only begun.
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
        // With the step at the start these make 30 frames, 0.5 s of the 1 s run. If the delay
        // counted, the value would still be 0.
        Step(29);
        EXPECT_NEAR(c.progress(o), 0.5f, 2e-3f);
    }
}

// No Step() is made, so both callbacks must come from inside StartRoutine, and a duration of 0
// must give the exact end scale.
TEST_F(SimpleAnimationTest, ZeroDurationsAndDelaysFinishWhenStarted) {
    eng::Transform* tf = MakeTarget();
    int calls = 0;
    Host()->StartRoutine(SimpleAnimation::Delay(0, TimeType::Game, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    Host()->StartRoutine(SimpleAnimation::ScaleAnim(tf, {4, 4, 4}, 0, 0, TimeType::Game, [&] { ++calls; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tf->localScale(), Vec3(4, 4, 4));
}

// 1 s must take 60 frames although the Game clock is passed. At the engine scale of 0.25 it would
// take 240, and on the paused clock it would not end at all.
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
    // Read before any Step(), so it holds what the start itself wrote; a ScaleAnim would already
    // be one frame along here.
    scales.push_back(eng::Time::timeScale());
    for (int i = 0; i < 20 && calledAt < 0; ++i) {
        Step();
        scales.push_back(eng::Time::timeScale());
    }
    EXPECT_FLOAT_EQ(scales.front(), 1.0f) << "the first run frame writes the start value";
    EXPECT_FLOAT_EQ(scales.back(), 0.25f);
    ASSERT_NE(calledAt, -1);
    EXPECT_NEAR(double(calledAt - startedAt), 15.0, 1.0);
    // Leaves out the last sample, which equals the target. Before it the scale must fall with
    // every frame and must not reach 0.25 early.
    for (size_t i = 1; i + 1 < scales.size(); ++i) {
        EXPECT_LT(scales[i], scales[i - 1]);
        EXPECT_GT(scales[i], 0.25f);
    }
}

} // namespace
