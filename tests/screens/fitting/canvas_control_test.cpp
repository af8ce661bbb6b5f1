/*
 * Tests how a canvas control turns the screen size into a width and a height ratio and hands them
 * to the objects and callbacks registered with it. The tests build a canvas through MakeControl,
 * and where a rebuild matters they step the engine so that the control reads the canvas on its
 * first frame. Controls are found by name through one shared manager, and the screen size is
 * shared too, so it is set before the first step and put back after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/fitting/canvas_control.h"
#include "screens/fitting/canvas_control_manager.h"
#include "screens/fitting/position_fit.h"
#include "screens/fitting/screen_control.h"
#include "support/engine_fixture.h"

namespace {

eng::RectTransform* Rt(eng::SceneObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

struct Recorder : ICCObj {
    int calls = 0;
    eng::Vec2 last;
    void Rebuild(eng::Vec2 ratio) override {
        ++calls;
        last = ratio;
    }
};

class CanvasControlTest : public test::EngineFixture {
protected:
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    // A "GameElement" canvas whose control reads the canvas on its first frame.
    CanvasControl* MakeControl(const char* name = "GameElement") {
        auto* o = world().CreateObject(name, nullptr, std::make_unique<eng::RectTransform>());
        o->AddComponent<eng::Canvas>();
        auto* cc = o->AddComponent<CanvasControl>();
        // The name has to be in place before a caller adds children, because PositionFit looks its
        // control up by name as it is created.
        cc->SetCanvasName(name);
        canvas = o;
        return cc;
    }
    eng::SceneObject* canvas = nullptr;
};

TEST_F(CanvasControlTest, RatioAndTallScreenFollowTheScreen) {
    struct Case {
        int w, h;
        float heightRatio;
        bool tall;
    };
    // The height ratio compares the shape with 1080x1920: 2340 / 1920 = 1.21875, while 720x1280
    // has the same shape and stays at 1. The tall flag goes by height over width: 2340 / 1080 =
    // 2.167 passes the line.
    const Case cases[] = {
        {1080, 1920, 1.0f, false},
        {720, 1280, 1.0f, false},
        {1080, 2340, 1.21875f, true},
        {1080, 2280, 1.1875f, false}, // 2.11: notched-looking, but under the 2.16 line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        eng::Screen::SetSize(c.w, c.h);
        CanvasControl* cc = MakeControl();
        Step();
        EXPECT_FLOAT_EQ(cc->WidthRatio(), 1.0f);
        EXPECT_FLOAT_EQ(cc->HeightRatio(), c.heightRatio);
        EXPECT_EQ(ScreenControl::IsiPhoneX(), c.tall);
        eng::Destroy(canvas);
        Step();
    }
}

TEST_F(CanvasControlTest, PositionFitScalesOnceOnTheFirstFrame) {
    eng::Screen::SetSize(1080, 2340);
    MakeControl();
    auto* child = world().CreateObject("Marker", canvas, std::make_unique<eng::RectTransform>());
    Rt(child)->SetAnchoredPosition({120, -400});
    auto* fit = child->AddComponent<PositionFit>(); // registers with "GameElement" on creation
    CanvasControl* cc = CanvasControlManager::Instance().FindControl("GameElement");
    ASSERT_NE(cc, nullptr);
    cc->Register(fit); // a second registration changes nothing
    EXPECT_EQ(cc->Count(), 1);
    // Three frames, so that a repeated scaling would show: once gives -487.5, twice would give
    // about -594.
    Step(3);
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().x, 120);
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().y, -400 * 1.21875f);
}

TEST_F(CanvasControlTest, ReferenceSizedCanvasLeavesPositionsAlone) {
    MakeControl();
    auto* child = world().CreateObject("Marker", canvas, std::make_unique<eng::RectTransform>());
    Rt(child)->SetAnchoredPosition({-300, 250});
    child->AddComponent<PositionFit>();
    Step();
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().y, 250);
}

TEST_F(CanvasControlTest, RebuildCallsObjectsThenCallbacksAndSkipsTheDead) {
    eng::Screen::SetSize(1080, 2340);
    CanvasControl* cc = MakeControl();
    Recorder a;
    cc->Register(&a);
    auto* gone = world().CreateObject("Gone", canvas, std::make_unique<eng::RectTransform>());
    gone->AddComponent<PositionFit>();
    eng::Destroy(gone); // destroyed before the first frame: unregistered, never called
    int once = 0, every = 0;
    int onceId = 0;
    // The id is captured by reference because it is known only after AddRebuild returns; the
    // callback first runs in Step, when it is set.
    onceId = cc->AddRebuild([&] {
        ++once;
        EXPECT_EQ(a.calls, 1); // objects first
        // Removing itself in the middle of a rebuild must not make the control miss the callback
        // that follows.
        cc->RemoveRebuild(onceId);
    });
    cc->AddRebuild([&] { ++every; });
    Step();
    EXPECT_EQ(a.calls, 1);
    EXPECT_FLOAT_EQ(a.last.y, 1.21875f);
    cc->Rebuild();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
}

TEST_F(CanvasControlTest, UnknownNameIsReportedAndControlsLeaveWithTheirObject) {
    MakeControl("UI");
    eng::LogCapture log;
    EXPECT_EQ(CanvasControlManager::Instance().FindControl("GameElement"), nullptr);
    EXPECT_TRUE(log.Contains("Can't find GameElement canvas control."));
    ASSERT_NE(CanvasControlManager::Instance().FindControl("UI"), nullptr);
    eng::Destroy(canvas);
    // No step in between: the control must leave the manager with the destroy itself, not a frame
    // later.
    EXPECT_EQ(CanvasControlManager::Instance().FindControl("UI"), nullptr);
}

} // namespace
