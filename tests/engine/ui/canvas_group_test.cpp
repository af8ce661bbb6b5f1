/*
 * Nests three objects, with groups on the upper two, and asks the static CanvasGroup queries about
 * the lowest, which has none. The answers are worked out from the ancestors, so changing a field
 * or disabling a group shows at once, without a Step.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

class CanvasGroupTest : public test::EngineFixture {};

TEST_F(CanvasGroupTest, AlphaMultipliesAndFlagsAreInheritedButNotRestored) {
    SceneObject* a = world().CreateObject("A");
    SceneObject* b = world().CreateObject("B", a);
    SceneObject* c = world().CreateObject("C", b);
    auto* ga = a->AddComponent<CanvasGroup>();
    auto* gb = b->AddComponent<CanvasGroup>();
    ga->alpha = 0.5f;
    gb->alpha = 0.5f;
    ga->interactable = false;
    gb->interactable = true; // cannot switch it back on
    gb->blocksRaycasts = false;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.25f);
    EXPECT_FALSE(CanvasGroup::IsInteractable(c));
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(c));
    // A group below A has no say over A itself.
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(a));

    gb->SetEnabled(false); // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(c));

    gb->SetEnabled(true);
    gb->ignoreParentGroups = true; // starts afresh
    // Only B's own 0.5 counts now; A's alpha and its interactable = false are both cut off.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.5f);
    EXPECT_TRUE(CanvasGroup::IsInteractable(c));
}

} // namespace
