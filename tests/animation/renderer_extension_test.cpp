#include "animation/renderer_extension.h"

#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/ui/image.h"

namespace {

class RendererExtensionTest : public test::AnimFixture {};

TEST_F(RendererExtensionTest, FlickerRunsTwoLegsPerCountAndPutsTheColourBack) {
    const eng::Color initial(0.2f, 0.4f, 0.6f, 0.8f);
    for (int count : {0, 2}) {
        SCOPED_TRACE(count);
        auto* spr = world().CreateObject("Sprite")->AddComponent<eng::SpriteRenderer>();
        spr->color = initial;
        long calledAt = -1;
        const long startedAt = eng::Time::frameCount();
        RendererExtension::Flicker(spr, count, 0.1f, [&] { calledAt = eng::Time::frameCount(); });
        if (count == 0) {
            EXPECT_EQ(calledAt, startedAt) << "only restores and calls back";
            EXPECT_EQ(spr->color, initial);
            continue;
        }
        Step(5); // with the start step, the end of the first leg: the hide colour is the initial one at alpha 0.35
        EXPECT_NEAR(spr->color.get().a, 0.35f, 0.02f);
        EXPECT_NEAR(spr->color.get().r, 0.2f, 0.02f);
        StepSeconds(0.5);
        ASSERT_NE(calledAt, -1);
        EXPECT_NEAR(double(calledAt - startedAt), 24.0, 2.0) << "about 0.4 s";
        EXPECT_EQ(spr->color, initial);
    }
}

TEST_F(RendererExtensionTest, FadesAndPulsesOnTheAnimationClock) {
    auto* img = world().CreateObject("Image")->AddComponent<eng::Image>();
    img->SetAlpha(0.8f);
    bool done = false;
    RendererExtension::FadeOut(img, 0.5f, 0.5f, [&] { done = true; });
    img->SetAlpha(0.3f); // the start was read when it started
    PauseGame(true);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(img->alpha(), 0.3f) << "the delay waits on the animation clock";
    PauseGame(false);
    StepSeconds(0.75);
    EXPECT_NEAR(img->alpha(), 0.4f, 0.03f) << "from 0.8, half way";
    StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(img->alpha(), 0.0f);

    // A pulse between 0.2 and 1 from alpha 1 starts part-way through the first rise: it
    // holds 1 for the rest of that rise (1/6 of 1 s), then falls.
    auto* glow = world().CreateObject("Glow")->AddComponent<eng::Image>();
    glow->SetAlpha(1);
    auto pulse = RendererExtension::FlickerKeep(glow, 1.0f, {0.2f, 1.0f});
    Step(8);
    EXPECT_FLOAT_EQ(glow->alpha(), 1.0f);
    Step(30);
    EXPECT_LT(glow->alpha(), 0.8f);
    EXPECT_GT(glow->alpha(), 0.2f);
    StepSeconds(3);
    EXPECT_GE(glow->alpha(), 0.2f - 1e-5f);
    EXPECT_LE(glow->alpha(), 1.0f + 1e-5f);
    EXPECT_TRUE(pulse.IsRunning());
    eng::Destroy(glow->sceneObject());
    Step(2);
    EXPECT_FALSE(pulse.IsRunning()) << "ends with its target";

    // A range summing to zero must not turn the alpha into NaN.
    auto* flat = world().CreateObject("Flat")->AddComponent<eng::Image>();
    flat->SetAlpha(0);
    RendererExtension::FlickerKeep(flat, 0.5f, {0, 0});
    Step(60);
    EXPECT_EQ(flat->alpha(), 0.0f);
}

} // namespace
