/*
 * Plays alerts and popup frames through their whole life: created from a template, animated in,
 * closed, and handed out again. Each test places a manager on a root canvas and gives it a
 * template, then moves time forward in fixed amounts and looks at positions, alpha and active
 * flags between them. Most dialogs are created through the managers' static functions, which reach
 * the manager placed in the scene. The managers' static state is therefore reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/alert_dialog_manager.h"
#include "framework/ui/popup_frame_manager.h"
#include "support/engine_fixture.h"

using namespace Zeph::UI;

namespace {

class DialogsTest : public test::EngineFixture {
protected:
    // Set in the constructor so that it is in place before EngineFixture::SetUp runs.
    DialogsTest() { withModules = true; } // canvases lay out the dialogs' rects
    void SetUp() override {
        EngineFixture::SetUp();
        AlertDialogManager::ResetForTesting();
        PopupFrameManager::ResetForTesting();
    }
    void TearDown() override {
        // The engine goes first, so that nothing its teardown does to the managers is left behind
        // for the next test.
        EngineFixture::TearDown();
        AlertDialogManager::ResetForTesting();
        PopupFrameManager::ResetForTesting();
    }
    // A manager on a root canvas, as the scenes place them.
    template <class M>
    M* Manager(const char* name) {
        // The rect transform has to be handed over at creation, so that the canvas has a rect to
        // lay out.
        auto* object = world().CreateObject(name, nullptr, std::make_unique<eng::RectTransform>());
        object->AddComponent<eng::Canvas>();
        return object->AddComponent<M>();
    }
    // The cast is unchecked: the component must be on an object that has a RectTransform.
    static float Y(eng::Component* c) { return static_cast<eng::RectTransform*>(c->transform())->anchoredPosition().y; }
    // Calls the button directly, without a hit test, so it is the button itself that must ignore a
    // click while it is not interactable.
    static void Click(eng::Button* b) { b->OnPointerClick(eng::PointerEventData{}); }
};

} // namespace

TEST_F(DialogsTest, AlertsStackInThreeSlotsAndLeaveAfterTheirDelay) {
    auto* m = Manager<AlertDialogManager>("Alerts");
    // Has to be set before the first Create, since a manager without a template creates nothing.
    m->_dialogTemplate = eng::TemplateRef("ui/AlertDialog");
    AlertDialog* a = AlertDialogManager::Create("one");
    AlertDialog* b = AlertDialogManager::Create("two");
    AlertDialog* c = AlertDialogManager::Create("three");
    ASSERT_TRUE(a && b && c);
    // Taken before the refused fourth call, to show that it leaves no half-made dialog in the
    // world.
    int before = world().CountAll<AlertDialog>();
    EXPECT_EQ(AlertDialogManager::Create("four"), nullptr);
    EXPECT_EQ(world().CountAll<AlertDialog>(), before);
    EXPECT_EQ(m->Count(), 3);

    StepSeconds(0.6); // drop-in and settle
    // The template's background is 120 high: the first lands 10 below the top edge, each
    // next one a background height and a gap lower.
    EXPECT_FLOAT_EQ(Y(a), -70);
    // Positions are those of the middle of the background: 10 + 60 gives -70 for the first, and
    // each step of 120 + 10 leads to -200 and -330.
    EXPECT_FLOAT_EQ(Y(b), -200);
    EXPECT_FLOAT_EQ(Y(c), -330);
    EXPECT_FLOAT_EQ(a->CacheCanvasGroup()->alpha, 1);
    EXPECT_EQ(a->contentText()->text(), "one");

    // Together with the 0.6 above, 2.5 seconds have passed since the alerts were created, enough
    // for the delay and the way out.
    StepSeconds(1.5 + 0.4);
    EXPECT_EQ(m->Count(), 0);
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    // Half of the 120 high background, so its lower edge just touches the top of the canvas.
    EXPECT_FLOAT_EQ(Y(a), 60); // back above the top edge
    EXPECT_EQ(m->Pool()->Count(), 3);

    // Slots and dialogs are reused.
    AlertDialog* again = AlertDialogManager::Create("again");
    // Which of the three comes back is left open; what matters is that no fourth dialog is made.
    EXPECT_TRUE(again == a || again == b || again == c);
    EXPECT_EQ(again->contentText()->text(), "again");
}

TEST_F(DialogsTest, WithoutAutoCloseSlotsStayTakenAndNoTemplateGivesNothing) {
    auto* m = Manager<AlertDialogManager>("Alerts");
    // The missing template is reported as null and takes no slot: three dialogs still fit below.
    EXPECT_EQ(m->CreateDialog("no template"), nullptr);
    m->_dialogTemplate = eng::TemplateRef("ui/AlertDialog");
    m->_autoClose = false;
    for (int i = 0; i < 3; ++i) EXPECT_NE(m->CreateDialog("x"), nullptr);
    // Longer than the 2.5 seconds after which the alerts of the previous test had left.
    StepSeconds(3);
    EXPECT_EQ(m->Count(), 3);
    // With every slot taken there is no index to give, which is why the next creation returns
    // null.
    EXPECT_EQ(m->GetIdleAlertDialogIndex(), -1);
    EXPECT_EQ(m->CreateDialog("late"), nullptr);
}

TEST_F(DialogsTest, NormalFrameWithoutTitleHasOneButtonThatFadesOutThenCallsBack) {
    auto* m = Manager<PopupFrameManager>("Frames");
    m->_frameTemplate = eng::TemplateRef("ui/PopupFrame");
    int clicks = 0;
    PopupFrame* frame = PopupFrameManager::Create(PopupFrameSetting("", "Body", "OK", [&] { ++clicks; }));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FrameName(), "PopupFrame 0");
    EXPECT_EQ(PopupFrameManager::Get("PopupFrame 0"), frame);
    // Kept because the same object is looked at again after the frame has closed and been reused.
    eng::SceneObject* root = frame->sceneObject();
    // The empty title selects the layout without one. The two layouts are separate children with
    // their own content text, so exactly one of them may be active.
    EXPECT_TRUE(root->Find("Panel/NoTitle")->activeSelf());
    EXPECT_FALSE(root->Find("Panel/Title")->activeSelf());
    EXPECT_FALSE(root->Find("Panel/Left")->activeSelf());
    EXPECT_FALSE(root->Find("Panel/Right")->activeSelf());
    EXPECT_TRUE(root->Find("Panel/Mid")->activeSelf());
    EXPECT_EQ(root->Find("Panel/Mid/Label")->GetComponent<eng::Text>()->text(), "OK");
    EXPECT_EQ(root->Find("Panel/NoTitle/Content")->GetComponent<eng::Text>()->text(), "Body");
    // Clicks are not accepted until the fade-in is complete.
    EXPECT_FALSE(frame->CacheCanvasGroup()->interactable);

    StepSeconds(0.2); // fade in
    EXPECT_FLOAT_EQ(frame->CacheCanvasGroup()->alpha, 1);
    EXPECT_TRUE(frame->CacheCanvasGroup()->interactable);

    Click(frame->midButton());
    // The handler runs at the click itself, not after the fade-out. Interaction is switched off at
    // the same moment, so a second click during the fade cannot run it again.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(frame->CacheCanvasGroup()->interactable);
    EXPECT_TRUE(root->activeSelf()); // still fading out
    StepSeconds(0.2);
    EXPECT_FALSE(root->activeSelf());
    // Once faded out, the frame is no longer counted and its name finds nothing.
    EXPECT_EQ(m->Count(), 0);
    EXPECT_EQ(PopupFrameManager::Get("PopupFrame 0"), nullptr);

    // Recycled without its old handler.
    PopupFrame* next = PopupFrameManager::Create(PopupFrameSetting("Title", "Body", "Go"));
    EXPECT_EQ(next, frame);
    EXPECT_TRUE(root->Find("Panel/Title")->activeSelf());
    StepSeconds(0.2);
    Click(next->midButton());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogsTest, AdsFrameRunsTheHandlerOfThePressedButton) {
    auto* m = Manager<PopupFrameManager>("Frames");
    m->_frameTemplate = eng::TemplateRef("ui/PopupFrame");
    std::vector<int> pressed;
    // The first label and handler belong to the left button, the second to the right one, so
    // pressing Yes must record a 2.
    PopupFrame* frame = PopupFrameManager::Create(PopupFrameSetting(
        "Bonus", "Watch?", std::vector<std::string>{"No", "Yes"}, [&] { pressed.push_back(1); },
        [&] { pressed.push_back(2); }));
    eng::SceneObject* root = frame->sceneObject();
    EXPECT_FALSE(root->Find("Panel/Mid")->activeSelf());
    EXPECT_EQ(root->Find("Panel/Right/Label")->GetComponent<eng::Text>()->text(), "Yes");
    // A setting made from the type alone is enough to open a frame, and two frames can be open at
    // once.
    PopupFrameManager::Create(PopupFrameSetting(PopupFrameType::ADs));
    EXPECT_EQ(m->Count(), 2);
    EXPECT_NE(PopupFrameManager::Get("PopupFrame 1"), nullptr);

    Click(frame->rightButton()); // not yet: still fading in, so not interactable
    EXPECT_TRUE(pressed.empty());
    StepSeconds(0.2);
    Click(frame->rightButton());
    EXPECT_EQ(pressed, std::vector<int>{2});
    // Closes the second frame by name while the first is already fading out from its click. The
    // 0.3 seconds cover both fades.
    PopupFrameManager::Destroy("PopupFrame 1");
    StepSeconds(0.3);
    EXPECT_EQ(m->Count(), 0);

    // A frame opened after another closed never takes the name of one still open.
    PopupFrame* a = PopupFrameManager::Create(PopupFrameSetting("", "A", "OK"));
    PopupFrame* b = PopupFrameManager::Create(PopupFrameSetting("", "B", "OK"));
    PopupFrameManager::Destroy(a->FrameName());
    StepSeconds(0.3);
    PopupFrame* c = PopupFrameManager::Create(PopupFrameSetting("", "C", "OK"));
    // If names were numbered by how many frames are open, a and b would get 0 and 1, and c, opened
    // with one frame left, would get 1 again and hide b from Get.
    EXPECT_NE(c->FrameName(), b->FrameName());
    EXPECT_EQ(PopupFrameManager::Get(b->FrameName()), b);
}

TEST_F(DialogsTest, FadeTimeFollowsTheDistanceToGo) {
    auto* m = Manager<PopupFrameManager>("Frames");
    m->_frameTemplate = eng::TemplateRef("ui/PopupFrame");
    PopupFrame* frame = m->CreatePopupFrame("", PopupFrameSetting());
    // Creating the frame started its own fade-in. It is stopped so that only the routine below
    // changes alpha.
    frame->StopAllRoutines();
    frame->CacheCanvasGroup()->alpha = 0.5f;
    double finishedAt = -1;
    const double dt = 0.005;
    double now = 0;
    // The callback notes the time at the start of the step that finishes the fade, as now is
    // advanced after Step.
    frame->StartRoutine(frame->FadeAnimation(true, [&] { finishedAt = now; }));
    // The one second cap ends the loop if the callback is never called; finishedAt then stays at
    // -1 and the check below fails.
    while (finishedAt < 0 && now < 1) {
        Step(1, dt);
        now += dt;
    }
    // From alpha 0.5 half the way is left, so a full fade of 0.15 seconds shrinks to 0.075. The
    // tolerance of two steps, 0.01, allows for the fade ending between frames.
    EXPECT_NEAR(finishedAt, 0.075, 2 * dt);
    EXPECT_FLOAT_EQ(frame->CacheCanvasGroup()->alpha, 1);
}
