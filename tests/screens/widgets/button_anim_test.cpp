/*
 * Checks how a button grows and turns while held and goes back on release. Each button starts at
 * scale 2 and 30 degrees, so the results show that the animation is relative to the starting pose.
 * Presses go straight to the pointer hooks, and 20 frames are enough for an animation to finish.
 */
#include "screens/widgets/button_anim.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "widget_test_support.h"

namespace {

class ButtonAnimTest : public test::WidgetFixture {
protected:
    void SetUp() override {
        // The animator's state is static and would carry over from the test before.
        SimpleAnimator::ResetForTesting();
        WidgetFixture::SetUp();
    }
    ButtonAnim* MakeButton(ButtonAnimType type) {
        eng::SceneObject* o = world().CreateObject("Button", nullptr, std::make_unique<eng::RectTransform>());
        // Inactive until the pose, the hooks and the type are set, so the component wakes with all
        // of them in place.
        o->SetActive(false);
        o->transform()->SetLocalScale({2, 2, 1});
        o->transform()->SetLocalRotation(eng::Quat::AngleZ(30));
        hooks = o->AddComponent<eng::PointerHooks>();
        auto* b = o->AddComponent<ButtonAnim>();
        b->_animType = type;
        o->SetActive(true);
        return b;
    }
    void Press() { hooks->OnPointerDown({}); }
    void Release() { hooks->OnPointerUp({}); }
    eng::PointerHooks* hooks = nullptr;
};

TEST_F(ButtonAnimTest, GrowsAndTurnsWhileHeldAndReturnsOnRelease) {
    struct Case {
        ButtonAnimType type;
        bool grows, turns;
    } cases[] = {{ButtonAnimType::Scale, true, false},
                 {ButtonAnimType::Rotate, false, true},
                 {ButtonAnimType::All, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ButtonAnim* b = MakeButton(c.type);
        eng::Transform* t = b->transform();
        Press();
        Step(20);
        // Growth is a tenth: 2 * 1.1 = 2.2. The turn is -179 degrees: 30 - 179 = -149.
        EXPECT_NEAR(t->localScale().x, c.grows ? 2.2f : 2.0f, 1e-4f);
        EXPECT_NEAR(Z(t), c.turns ? -149.0f : 30.0f, 0.05f);
        Release();
        Step(20);
        EXPECT_NEAR(t->localScale().x, 2.0f, 1e-5f);
        EXPECT_NEAR(Z(t), 30.0f, 0.05f);
        eng::Destroy(b->sceneObject());
    }
}

TEST_F(ButtonAnimTest, QuickPressesDoNotDriftAndActiveIgnoresThem) {
    ButtonAnim* b = MakeButton(ButtonAnimType::All);
    eng::Transform* t = b->transform();
    // Each new press comes one frame after a release, before the return is finished. If the rest
    // pose were read again at each press, the error would add up over the five rounds.
    for (int i = 0; i < 5; ++i) {
        Press();
        Step(2);
        Release();
        Step(1);
    }
    Press();
    Step(20);
    EXPECT_NEAR(t->localScale().x, 2.2f, 1e-4f) << "grows from the remembered scale, not the current one";

    b->StopAndReset();
    EXPECT_EQ(t->localScale(), eng::Vec3(2, 2, 1));
    EXPECT_NEAR(Z(t), -149.0f, 0.05f) << "reset leaves the rotation";

    b->Active = true;
    // A release would normally turn the button back to 30 degrees within these 20 frames.
    Release();
    Step(20);
    EXPECT_NEAR(Z(t), -149.0f, 0.05f) << "ignored while Active";
}

} // namespace
