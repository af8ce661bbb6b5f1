/*
 * Drives pointer input through the whole engine: presses and releases are queued as screen
 * positions, a Step delivers them, and counters show which element heard them. Most tests lay out
 * overlapping rects on one canvas, tap a point and compare the counts, where a zero matters as
 * much as a one. The rules covered are who is on top, which parent receives for a child, what a
 * CanvasGroup blocks, and when a press may become a click. Later tests reach the same routing from
 * scene data, from a pointer script and past immediate-mode GUI buttons.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/frame/pointer_script.h"
#include "engine/render/gui.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/pointer_router.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

// Counts what reaches it, bound in data by method name.
class TapCounter : public Component {
public:
    int taps = 0;
    int last = 0;
    void Tap() { ++taps; }
    void TapWith(int v) { ++taps; last = v; }
    // The names given here are what a binding's "method" is matched against, so renaming one
    // breaks the JSON scene below.
    template <class R> static void Reflect(R& r) {
        r.Method("Tap", &TapCounter::Tap);
        r.Method("TapWith", &TapCounter::TapWith);
    }
};
ENG_COMPONENT(TapCounter);

// Each count only grows, so a sum of zero proves that no event of the summed kinds arrived.
struct Log3 {
    int down = 0, up = 0, click = 0;
};

class PointerRoutingTest : public test::EngineFixture {
protected:
    // Set in the constructor because it must be in place before the base SetUp runs.
    PointerRoutingTest() { withModules = true; }
    void SetUp() override {
        test::EngineFixture::SetUp();
        canvas = test::MakeCanvas(world());
    }

    // The rect is centred at 'at' in canvas units, and MakeRect gives it the Image that pointer
    // hits are tested against. The hooks keep a reference to log, so it must outlive the last Step
    // that can deliver an event. Without a parent the element goes straight onto the canvas, above
    // the siblings made before it.
    SceneObject* Hooked(const char* name, Vec2 at, Vec2 size, Log3& log, SceneObject* parent = nullptr) {
        SceneObject* o = test::MakeRect(world(), parent ? parent : canvas, name, at, size);
        auto* h = o->AddComponent<PointerHooks>();
        h->AddDown([&log] { ++log.down; });
        h->AddUp([&log] { ++log.up; });
        h->AddClick([&log] { ++log.click; });
        return o;
    }
    // Only queues the event; nothing is delivered until the next Step. ScreenOf flips y, so on a
    // 1080 by 1920 screen canvas point (150, 100) becomes pixel (690, 860).
    void Press(Vec2 canvasPoint) { engine->QueuePointer({PointerEvent::Type::Down, test::ScreenOf(canvasPoint)}); }
    void Release(Vec2 canvasPoint) { engine->QueuePointer({PointerEvent::Type::Up, test::ScreenOf(canvasPoint)}); }
    // Down and up go in separate frames, so the press has been routed before the release arrives.
    void Tap(Vec2 canvasPoint) {
        Press(canvasPoint);
        Step();
        Release(canvasPoint);
        Step();
    }

    SceneObject* canvas = nullptr;
};

TEST_F(PointerRoutingTest, TopMostElementWinsAndNothingBelowHearsIt) {
    Log3 under, over;
    Hooked("Under", {0, 0}, {300, 300}, under);
    // Made later, so it lies on top. It spans x from -50 to 250, which leaves -120 to Under alone.
    Hooked("Over", {100, 0}, {300, 300}, over);
    Tap({150, 0}); // where both are
    EXPECT_EQ(over.click, 1);
    EXPECT_EQ(under.down + under.up + under.click, 0);
    Tap({-120, 0}); // only the lower one
    EXPECT_EQ(under.click, 1);
    EXPECT_EQ(over.click, 1);
}

TEST_F(PointerRoutingTest, ChildWithoutHooksPassesToTheNearestParentReceiver) {
    Log3 parent;
    SceneObject* p = Hooked("Parent", {0, 0}, {400, 400}, parent);
    // The icon has an image and is hit first, but it has no receiver of its own, so the event
    // climbs to Parent.
    test::MakeRect(world(), p, "Icon", {0, 0}, {50, 50});
    Tap({0, 0});
    EXPECT_EQ(parent.click, 1);
}

TEST_F(PointerRoutingTest, BlockingPanelThatIsNotInteractableSwallowsInput) {
    Log3 below, panelLog;
    Hooked("Below", {0, 0}, {300, 300}, below);
    SceneObject* panel = Hooked("Panel", {0, 0}, {600, 600}, panelLog);
    auto* g = panel->AddComponent<CanvasGroup>();
    // The group stops its own hooks from hearing the press but still blocks the ray, so Below
    // stays silent too.
    g->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(below.down + below.click, 0);
    EXPECT_EQ(panelLog.down + panelLog.click, 0);
}

TEST_F(PointerRoutingTest, APressThatBeganBeforeAControlTookPressesNeverActivatesIt) {
    Log3 below, panelLog;
    Hooked("Below", {0, 0}, {300, 300}, below);
    SceneObject* panel = Hooked("Panel", {0, 0}, {600, 600}, panelLog);
    auto* g = panel->AddComponent<CanvasGroup>();
    // Pressed while it was still coming in, released once it is in.
    g->interactable = false;
    // The panel is not interactable at the press. Turning it on before the release must not
    // complete a click, nor deliver a lone up.
    Press({0, 0});
    Step();
    g->interactable = true;
    Release({0, 0});
    Step();
    EXPECT_EQ(panelLog.down + panelLog.up + panelLog.click, 0);
    // Just in: presses wait out the hold, then work.
    g->HoldPresses(0.5);
    Tap({0, 0});
    StepSeconds(0.3);
    Tap({0, 0});
    EXPECT_EQ(panelLog.down + panelLog.up + panelLog.click, 0);
    StepSeconds(0.3);
    Tap({0, 0});
    EXPECT_EQ(panelLog.click, 1);
    EXPECT_EQ(below.down + below.up + below.click, 0) << "a held press goes to nothing below either";

    // A button switched off at the press and on again before the release.
    SceneObject* go = test::MakeRect(world(), canvas, "Go", {0, 400}, {200, 100});
    // The button spans y from 350 to 450, clear of the panel, which ends at 300, so only its own
    // interactable flag decides.
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&clicks] { ++clicks; });
    button->interactable = false;
    Press({0, 400});
    Step();
    button->interactable = true;
    Release({0, 400});
    Step();
    EXPECT_EQ(clicks, 0);
    // A full tap with the button on shows that the earlier half-press left nothing stuck.
    Tap({0, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, NonBlockingGroupIsTransparent) {
    Log3 below, panelLog;
    Hooked("Below", {0, 0}, {300, 300}, below);
    SceneObject* panel = Hooked("Panel", {0, 0}, {600, 600}, panelLog);
    SceneObject* inner = test::MakeRect(world(), panel, "Inner", {0, 0}, {500, 500});
    // Unlike a group that is merely not interactable, this one lets the ray through to what lies
    // below, its children included.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    inner->AddComponent<CanvasGroup>()->blocksRaycasts = true; // cannot switch it back on
    Tap({0, 0});
    EXPECT_EQ(below.click, 1);
    EXPECT_EQ(panelLog.down, 0);
}

TEST_F(PointerRoutingTest, UpAndClickGoToTheElementThatGotTheDown) {
    Log3 a, b;
    Hooked("A", {-200, 0}, {200, 200}, a);
    Hooked("B", {200, 0}, {200, 200}, b);
    Press({-200, 0});
    Step();
    Release({200, 0}); // released over B
    Step();
    EXPECT_EQ(a.down, 1);
    EXPECT_EQ(a.up, 1);
    // The up still follows the press to A, but a click also needs the release to land on the
    // pressed element.
    EXPECT_EQ(a.click, 0);
    EXPECT_EQ(b.down + b.up + b.click, 0);
}

TEST_F(PointerRoutingTest, DisabledHooksGetNothing) {
    Log3 parent, child;
    SceneObject* p = Hooked("Parent", {0, 0}, {400, 400}, parent);
    SceneObject* c = Hooked("Child", {0, 0}, {100, 100}, child, p);
    c->GetComponent<PointerHooks>()->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(child.down + child.up + child.click, 0);
    EXPECT_EQ(parent.click, 1); // the event goes on to the nearest enabled receiver
    // An image that is not a raycast target is not hit at all.
    c->GetComponent<Image>()->SetRaycastTarget(false);
    // Both images must be off: with only the child's off, the tap would hit the parent's image and
    // click again. The count of 1 is left from the first tap.
    p->GetComponent<Image>()->SetRaycastTarget(false);
    Tap({0, 0});
    EXPECT_EQ(parent.click, 1);
}

TEST_F(PointerRoutingTest, ButtonsCallDataBindingsOnlyWhenInteractable) {
    // The button calls TapWith on another object, found by its path, with 7 as the argument. A
    // listener added in code below must run beside that binding, and neither may run once
    // interactable is off.
    const char* json = R"({"objects": [{"name": "UI", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Counter", "components": [{"type": "TapCounter"}]},
          {"name": "Go", "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
           "components": [{"type": "Image"},
                          {"type": "Button", "onClick": [{"target": "UI/Counter", "method": "TapWith", "arg": 7}]}]}]}]})";
    ASSERT_TRUE(SceneLoader::BuildScene(world(), Json::parse(json), "inline"));
    auto* counter = world().FindObject("UI/Counter")->GetComponent<TapCounter>();
    auto* button = world().FindObject("UI/Go")->GetComponent<Button>();
    int code = 0;
    button->AddListener([&code] { ++code; });
    Tap({0, 0});
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(counter->last, 7);
    EXPECT_EQ(code, 1);
    button->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(code, 1);
}

TEST_F(PointerRoutingTest, BindingToAMissingMethodWarnsAndGoesOn) {
    SceneObject* o = test::MakeRect(world(), canvas, "Hook", {0, 0}, {100, 100});
    auto* h = o->AddComponent<PointerHooks>();
    h->onPointerClick.push_back({nullptr, "NoSuchMethod", {}});
    // Has to exist before the tap, because it is the tap that makes the warning.
    LogCapture log;
    Tap({0, 0});
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchMethod"), 1);
}

TEST_F(PointerRoutingTest, ObjectLocatorFindsVisibleReachableObjectsAndExplainsTheRest) {
    Log3 a, cover;
    SceneObject* target = Hooked("Target", {-200, 300}, {100, 100}, a);
    SceneObject* hidden = Hooked("Hidden", {200, 300}, {100, 100}, a);
    Hooked("Covered", {0, -300}, {100, 100}, a);
    Hooked("Cover", {0, -300}, {300, 300}, cover);
    hidden->SetActive(false);
    std::string why;
    auto at = PointerRouter::Locate(world(), "Canvas/Target", why);
    ASSERT_TRUE(at.has_value()) << why;
    Vec2 expected = test::ScreenOf({-200, 300});
    EXPECT_NEAR(at->x, expected.x, 1e-2f);
    EXPECT_NEAR(at->y, expected.y, 1e-2f);
    EXPECT_FALSE(PointerRouter::Locate(world(), "Canvas/Hidden", why));
    EXPECT_NE(why.find("not active"), std::string::npos);
    EXPECT_FALSE(PointerRouter::Locate(world(), "Canvas/Covered", why));
    // The reason names the object in the way. Cover has the same centre as Covered and was made
    // after it.
    EXPECT_NE(why.find("Canvas/Cover"), std::string::npos);
    EXPECT_FALSE(PointerRouter::Locate(world(), "Canvas/Nothing", why));

    // Through a script, as scenario tests press buttons.
    PointerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 tap-object Canvas/Target\n0.1 tap-object Canvas/Covered\n", "s", error)) << error;
    bool ok = true;
    // Frames are fed as sixtieths of a second, so the second command falls due at frame 6, well
    // within the ten. Its failure ends the loop.
    for (int frame = 0; frame < 10 && ok; ++frame) {
        ok = script.Feed(*engine, frame / 60.0, error);
        Step();
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("covered"), std::string::npos);
    // Target and Covered share this log, so a count of 1 also shows that the covered one was not
    // clicked.
    EXPECT_EQ(a.click, 1);
    (void)target;
}

TEST_F(PointerRoutingTest, GuiButtonsTakeThePointerBeforeTheUi) {
    Log3 below;
    // Fills the whole canvas, so a press that the GUI button failed to take would be counted here.
    Hooked("Below", {0, 0}, {1080, 1920}, below);
    Rect r{100, 100, 300, 120};
    int clicks = 0;
    auto frame = [&] {
        if (Gui::Button(r, "Cheat")) ++clicks;
    };
    // Buttons are known from the frame that drew them.
    frame();
    Step();
    engine->QueuePointer({PointerEvent::Type::Down, {150, 150}});
    frame();
    Step();
    engine->QueuePointer({PointerEvent::Type::Up, {160, 150}});
    // The click shows in the frame whose events made it; call Button within that frame.
    struct GuiCaller : EngineSystem {
        std::function<void()> f;
        void OnPresent() override { f(); }
    } caller;
    caller.f = frame;
    engine->AddSystem(&caller, 450);
    Step();
    // The engine holds a pointer to this local object, so it must be removed before the test
    // returns.
    engine->RemoveSystem(&caller);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below.down + below.click, 0);
}

} // namespace
