/*
 * Checks how long toasts live, how the two forms of Create differ and where the box sits. Create
 * with only a text keeps a single toast, reachable through PopupManager::temp, while passing true
 * returns the object and puts up a new toast each time. The tests step time through the display,
 * the "hide" clip and the destruction. The last part measures the toast against screen titles on
 * two phone heights.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/method_arg.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "screens/manager/screen_test_support.h"

namespace {

class PopupManagerTest : public test::MainSceneFixture {
protected:
    void TearDown() override {
        MainSceneFixture::TearDown();
        // The notch test leaves a tall screen behind; the size goes back only once the scene is
        // down.
        eng::Screen::SetSize(1080, 1920);
    }
    PopupManager* Manager() { return PopupManager::Instance(); }
    // Toasts alive under the manager (destroyed ones read empty at once).
    int Alive() {
        int n = 0;
        for (eng::SceneObject* c : Manager()->sceneObject()->children())
            if (c->IsAlive()) ++n;
        return n;
    }
};

TEST_F(PopupManagerTest, SingleFormShowsTheFirstUntilItIsGone) {
    PopupManager::Create("first");
    StepSeconds(0.5);
    PopupManager::Create("second");
    StepSeconds(1.0);
    PopupManager::Create("third");
    EXPECT_EQ(Alive(), 1);
    ASSERT_TRUE(PopupManager::temp);
    // "first" is 1.5 s old here, and the two later requests were dropped.
    EXPECT_EQ(PopupManager::temp->Content(), "first");
    // 2 s on screen, then the "hide" clip, then it is destroyed.
    StepSeconds(0.6);
    // 0.5 + 1.0 + 0.6 = 2.1 s, just past the display time.
    EXPECT_TRUE(PopupManager::temp->Hiding());
    StepSeconds(0.5);
    // Dropped texts are not queued: nothing follows "first" until Create is called again.
    EXPECT_FALSE(PopupManager::temp);
    EXPECT_EQ(Alive(), 0);
    PopupManager::Create("after");
    ASSERT_TRUE(PopupManager::temp);
    EXPECT_EQ(PopupManager::temp->Content(), "after");
}

TEST_F(PopupManagerTest, ReturnedFormAlwaysShowsAndLeavesTheSingleFormAlone) {
    eng::SceneObject* a = PopupManager::Create("no_bullet", true);
    eng::SceneObject* b = PopupManager::Create("no_bullet", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(PopupManager::temp);
    PopupManager::Create("single");
    // Two returned toasts plus the single one.
    EXPECT_EQ(Alive(), 3);
    Step();
    EXPECT_EQ(Manager()->Count(), 3);
    // A caller keeping the object sees it go.
    eng::Handle<eng::SceneObject> kept(a);
    StepSeconds(2.5);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Manager()->Count(), 0);
}

TEST_F(PopupManagerTest, ToastTimesOutWhileTheGameIsPaused) {
    // With scaled time at a standstill, the toast can only age on unscaled time.
    GameTool::SetTimeScale(0);
    PopupManager::Create("paused");
    eng::Handle<PopupUI> toast = PopupManager::temp;
    StepSeconds(1.9);
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->Hiding());
    // Hiding is still off at 1.9 s, on at 2.1 s, and the object is gone by 2.5 s.
    EXPECT_NEAR(toast->Elapsed(), 1.9f, 0.02f);
    StepSeconds(0.2);
    EXPECT_TRUE(toast->Hiding());
    StepSeconds(0.4);
    EXPECT_FALSE(toast);
}

TEST_F(PopupManagerTest, ClearHidesEveryToast) {
    PopupManager::Create("one");
    PopupManager::Create("two", true);
    Step();
    Manager()->Clear();
    // The count drops to zero at once, although the objects stay alive until their "hide" clip has
    // run.
    EXPECT_EQ(Manager()->Count(), 0);
    EXPECT_TRUE(PopupManager::temp->Hiding());
    StepSeconds(0.4);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(PopupManagerTest, ToastSitsBelowTheNotchOnTallScreens) {
    // Uses the returned form because a second single toast would be dropped while the first is up.
    // The offset is settled at creation, so the screen size must be set before the call.
    auto panelY = [this](const char* text) {
        eng::SceneObject* o = PopupManager::Create(text, true);
        return static_cast<eng::RectTransform*>(o->Find("Background")->transform())->anchoredPosition().y;
    };
    float normal = panelY("1920");
    eng::Screen::SetSize(1080, 2340);
    float tall = panelY("2340");
    // Y grows upwards, so a positive difference puts the tall phone's toast 75 units lower.
    EXPECT_FLOAT_EQ(normal - tall, 75.0f);
}

TEST_F(PopupManagerTest, ToastNeverTakesThePointer) {
    eng::SceneObject* o = PopupManager::Create("hello", true);
    StepSeconds(0.5);
    // Full alpha shows that the toast is really on screen, so the next check is not met merely by
    // a hidden one.
    EXPECT_EQ(eng::CanvasGroup::EffectiveAlpha(o), 1.0f);
    EXPECT_FALSE(eng::CanvasGroup::BlocksRaycasts(o));
}

} // namespace

namespace {

using ToastPlacementTest = test::PhoneSceneFixture;

// The toasts raised over these screens ("ad_tip" on a video button) must leave their
// titles readable.
TEST_P(ToastPlacementTest, ToastsClearTheTitlesOfTheCentredScreens) {
    struct Case {
        UIType type;
        const char* title;
    };
    // The box itself never moves (the entrance moves the panel inside it).
    const float toastBottom = test::WorldBoxOf(PopupManager::Create("toast", true)->Find("Background")).bottom;
    for (Case c : {Case{UIType::Revive, "Content/Panel/Title"}, Case{UIType::Settlement, "Content/Panel/Header"},
                   Case{UIType::Setting, "Container/Panel/Header"}}) {
        SCOPED_TRACE(eng::EnumName(c.type));
        BaseUI* ui = Manager()->GetUI(c.type);
        ASSERT_TRUE(ui);
        ui->Open({}, UIArgs{eng::MethodArg::String("Normal")});
        Settle();
        eng::SceneObject* title = ui->sceneObject()->Find(c.title);
        ASSERT_TRUE(title);
        // Y grows upwards: the box's lower edge above the title's upper edge means the two cannot
        // overlap.
        EXPECT_GT(toastBottom, test::WorldBoxOf(title).top);
        ui->CloseForce();
        Settle();
    }
}

// The values are screen heights; the fixture fixes the width at 1080.
INSTANTIATE_TEST_SUITE_P(Phones, ToastPlacementTest, ::testing::Values(1920, 2340));

} // namespace
