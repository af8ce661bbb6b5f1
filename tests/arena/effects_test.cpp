/*
 * Checks the arena's visual feedback: short-lived effects, floating texts, the camera shake and
 * the coloured mask bands. Effects are made through the static functions of EffectManager, which
 * counts them until they remove themselves or ClearAll removes them. Lifetimes and the mask's
 * colour change run in real time, so tests set the arena's time scales to 0 to show that they
 * don't depend on them. Handles are used where an effect may be gone, because they turn empty when
 * it is freed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "arena/effect_boss_dust.h"
#include "arena/emitter_effects.h"
#include "arena/floating_text_effects.h"
#include "arena_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace {

class EffectsTest : public test::ArenaFixture {};

using Make = std::function<BaseEffect*()>;

TEST_F(EffectsTest, EveryEffectRemovesItselfAfterItsDuration) {
    const eng::Vec3 at{1, 2, 0};
    const eng::Quat none;
    // Holds functions and not finished effects, so each effect is created in its own round of the
    // loop and the manager's count can be checked as 1.
    const std::vector<std::pair<const char*, Make>> makers = {
        {"BossImpact", [&] { return EffectManager::CreateEffectBossImpact(at, none); }},
        {"BossHealth", [&] { return EffectManager::CreateEffectBossHealth(at, none); }},
        {"BossBroke", [&] { return EffectManager::CreateEffectBossBroke(at, none); }},
        {"BossDust", [&] { return EffectManager::CreateEffectBossDust(at, eng::Quat::AngleZ(90)); }},
        {"HardImpact", [&] { return EffectManager::CreateEffectHardImpact(at, none); }},
        {"LightImpact", [&] { return EffectManager::CreateEffectLightImpact(eng::Color{1, 0, 0, 1}, at, none); }},
        {"EnemyBroke", [&] { return EffectManager::CreateEffectEnemyBroke(at, none); }},
        {"ShellBroke", [&] { return EffectManager::CreateEffectShellBroke(at, none, eng::Color{0, 1, 0, 1}); }},
        {"GetCoin", [&] { return EffectManager::CreateEffectGetCoin(7, at, none); }},
        {"GetShell", [&] { return EffectManager::CreateEffectGetShell(2, at, none); }},
        {"Item", [&] { return EffectManager::CreateEffectItem("BOOM!", eng::Color{1, 0.5f, 0, 1}, at, none); }},
        {"CannonFire", [&] { return EffectManager::CreateEffectCannonFire(at, none, Cannon()->MuzzleTF()->sceneObject()); }},
        {"CrashText", [&] { return EffectManager::CreateEffectCrashText(at, none); }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        // A plain pointer would dangle once the effect removes itself; the handle can be tested
        // afterwards.
        eng::Handle<BaseEffect> effect(make());
        ASSERT_TRUE(effect);
        EXPECT_EQ(EffectManager::Instance()->Count(), 1);
        // Real time counts even while the arena's clocks stand still.
        TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 0;
        const double duration = effect->Duration();
        // Brackets the lifetime by 0.1 s on each side: an effect lasting 1 s must exist at 0.9 s
        // and be gone at 1.1 s.
        StepSeconds(duration - 0.1);
        EXPECT_TRUE(effect) << "gone too early";
        StepSeconds(0.2);
        EXPECT_FALSE(effect);
        EXPECT_EQ(EffectManager::Instance()->Count(), 0);
        // Restores both clocks, so the next effect is created with time running.
        TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 1;
    }
}

TEST_F(EffectsTest, FloatingTextsRiseAndFadeInOneSecond) {
    struct Case {
        const char* name;
        std::function<BaseEffect*(eng::Vec3)> make;
        float rise;
        std::string text;
    };
    // The rise is in the local units of the effect's transform. Item labels climb 50, the other
    // texts 150.
    const Case cases[] = {
        {"coin", [](eng::Vec3 p) { return EffectManager::CreateEffectGetCoin(7, p, {}); }, 150, "+7"},
        {"shell", [](eng::Vec3 p) { return EffectManager::CreateEffectGetShell(3, p, {}); }, 150, "+3"},
        {"item", [](eng::Vec3 p) { return EffectManager::CreateEffectItem("BOOM!", eng::Color{1, 0, 0, 1}, p, {}); }, 50,
         "BOOM!"},
        {"crash", [](eng::Vec3 p) { return EffectManager::CreateEffectCrashText(p, {}); }, 150, "CRASH!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseEffect* effect = c.make({0.5f, -1, 0});
        ASSERT_TRUE(effect);
        eng::Vec3 start = effect->TF()->localPosition();
        auto* text = effect->GO()->GetComponentInChildren<eng::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), c.text);
        // Past the one-second rise, yet the effect must still exist, as its transform is read
        // through a plain pointer below.
        StepSeconds(1.2);
        eng::Vec3 end = effect->TF()->localPosition();
        EXPECT_NEAR(end.x, start.x, 1e-3);
        EXPECT_NEAR(end.y, start.y + c.rise, 1e-3);
        // The effective alpha takes in the canvas groups above the text, so a fade on a parent
        // counts as well.
        EXPECT_NEAR(eng::CanvasGroup::EffectiveAlpha(text->sceneObject()), 0.0f, 1e-4);
        // Removes the text at once instead of waiting for its lifetime to end.
        EffectManager::Instance()->ClearAll();
    }
}

TEST_F(EffectsTest, ClearAllRightAfterCreationBreaksOnceAndCancelsTheDelay) {
    eng::Handle<BaseEffect> a(EffectManager::CreateEffectLightImpact({}, {}));
    eng::Handle<BaseEffect> b(EffectManager::CreateEffectGetCoin(3, {}, {}));
    ASSERT_TRUE(a && b);
    EffectManager::Instance()->ClearAll();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(EffectManager::Instance()->Count(), 0);
    // The cancelled delays must not reach the freed effects.
    StepSeconds(2.5);
    EXPECT_EQ(EffectManager::Instance()->Count(), 0);
}

TEST_F(EffectsTest, ColouredBurstsTakeTheColourTheyAreGiven) {
    const eng::Color red{1, 0, 0, 1};
    EffectImpact* impact = EffectManager::CreateEffectLightImpact(red, {}, {});
    EffectShellBroke* broke = EffectManager::CreateEffectShellBroke({}, {}, red);
    for (BaseEffect* e : std::initializer_list<BaseEffect*>{impact, broke}) {
        ASSERT_TRUE(e);
        // The bursts emit over frames, so one has to pass before there is a particle to look at.
        Step();
        auto* ps = e->GO()->GetComponentInChildren<eng::ParticleEmitter>();
        ASSERT_TRUE(ps);
        // Must stop the test when there are none, since front() on an empty list is undefined.
        ASSERT_GT(ps->particleCount(), 0);
        EXPECT_EQ(ps->particles().front().startColor, red);
    }
}

TEST_F(EffectsTest, BossDustKeepsItsLayoutOnAReferenceScreen) {
    EffectBossDust* dust = EffectManager::CreateEffectBossDust({}, eng::Quat::AngleZ(90));
    ASSERT_TRUE(dust);
    eng::SceneObject* side = dust->GO()->Find("Right/Dust0");
    eng::SceneObject* top = dust->GO()->Find("Top/Dust");
    eng::Vec3 sideBefore = side->transform()->localPosition();
    float radiusBefore = top->GetComponent<eng::ParticleEmitter>()->radius();
    // Gives the effect a frame to fit itself to the screen; at the reference size that must change
    // nothing.
    Step();
    EXPECT_EQ(side->transform()->localPosition(), sideBefore);
    EXPECT_EQ(top->GetComponent<eng::ParticleEmitter>()->radius(), radiusBefore);
    // With factors 2 and 3, both measures take the first. The effect is turned by 90 degrees, so
    // its local y runs along the screen's width, and the side dust's y doubles instead of
    // tripling.
    dust->Rebuild({2, 3});
    EXPECT_NEAR(side->transform()->localPosition().y, sideBefore.y * 2, 1e-3);
    EXPECT_NEAR(top->GetComponent<eng::ParticleEmitter>()->radius(), radiusBefore * 2, 1e-3);
}

TEST_F(EffectsTest, ShakeEndsWhereItStartedAndPutsTheCanvasBack) {
    eng::SceneObject* camera = world().FindObject("Main Camera");
    eng::Canvas* canvas = world().FindObject("GameElement")->GetComponent<eng::Canvas>();
    const eng::Vec3 start = camera->transform()->localPosition();
    CameraManager::Instance()->Shake(0.2f, 3, 1500);
    // The canvas switches to world space within the call and returns to camera space only when the
    // shaking is over.
    EXPECT_EQ(canvas->renderMode(), eng::RenderMode::WorldSpace);
    Step(3);
    EXPECT_NE(camera->transform()->localPosition(), start);
    // A second shake while the first runs must not leave the camera off its start.
    CameraManager::Instance()->Shake(0.15f, 1, 500);
    StepSeconds(0.3);
    // Compared without a tolerance: the start position has to be put back exactly, not approached.
    EXPECT_EQ(camera->transform()->localPosition(), start);
    EXPECT_EQ(canvas->renderMode(), eng::RenderMode::ScreenSpaceCamera);
    EXPECT_FALSE(CameraManager::Instance()->IsShaking());
}

TEST_F(EffectsTest, MaskTakesTheBossColourOnTheUnscaledClock) {
    const eng::Color teal{0.1f, 0.6f, 0.6f, 1};
    TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 0; // screens still animate
    GameMask::Instance()->SetColor(teal);
    StepSeconds(0.25);
    auto* top = world().FindObject("GameElement/Arena/Mask/Top")->GetComponent<eng::Image>();
    // The change is gradual: after 0.25 s it is still under way, after 0.6 s in total it has
    // landed on the exact colour.
    EXPECT_NE(top->color(), teal) << "half-way";
    StepSeconds(0.35);
    EXPECT_EQ(top->color(), teal);
    EXPECT_EQ(world().FindObject("GameElement/Arena/Mask/Bottom")->GetComponent<eng::Image>()->color(), teal);
    GameMask::Instance()->SetActive(false);
    EXPECT_FALSE(world().FindObject("GameElement/Arena/Mask")->activeSelf());
}

class TallScreenEffectsTest : public test::ArenaFixture {
protected:
    // Set in the constructor, which gtest runs before SetUp, so the arena is built for the tall
    // screen from the start.
    TallScreenEffectsTest() { screenHeight = 2340; }
};

TEST_F(TallScreenEffectsTest, MaskBandsMoveClearOfTheNotch) {
    eng::SceneObject* mask = world().FindObject("GameElement/Arena/Mask");
    auto* top = static_cast<eng::RectTransform*>(mask->Find("Top")->transform());
    auto* bottom = static_cast<eng::RectTransform*>(mask->Find("Bottom")->transform());
    // The bands follow the boss, which itself moves for the notch.
    eng::SceneObject* boss = world().FindObject("GameElement/Boss");
    ASSERT_TRUE(boss);
    float y = boss->transform()->localPosition().y;
    // With y at 0 the formulas below would shrink to the fixed -75 and 50 and show nothing about
    // following the boss.
    EXPECT_NE(y, 0.0f);
    // The bands move by half the boss's offset in opposite directions: with y = -20 the top would
    // sit at -65 and the bottom at 40.
    EXPECT_NEAR(top->anchoredPosition().y, -75 - y * 0.5f, 1e-3);
    EXPECT_NEAR(bottom->anchoredPosition().y, y * 0.5f + 50, 1e-3);
}

} // namespace
