/*
 * Checks how a RectTransform works out its rect from anchors, pivot, anchored position and size
 * delta, and how it goes back from a moved position to the anchored one. Layout is up to date
 * right after a setter, so no test here steps the engine. Most expected values are given in the
 * space of a 400 x 200 parent, whose corners are (-200, -100) and (200, 100), with y up.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;
using test::Rt;

namespace {

class RectTransformTest : public test::EngineFixture {
protected:
    // A 400 x 200 parent with its pivot at its centre.
    SceneObject* Parent() {
        // The transform is handed over at creation, as the object would otherwise not have a
        // RectTransform for Rt to cast to.
        auto* p = world().CreateObject("Parent", nullptr, std::make_unique<RectTransform>());
        Rt(p)->SetSizeDelta({400, 200});
        return p;
    }
    // The child's rect in the parent's space.
    static Rect InParent(RectTransform* t) {
        // rect() is measured from the object's own pivot and localPosition says where that pivot
        // is in the parent, so their sum is the rect in the parent's space.
        Rect r = t->rect();
        Vec3 p = t->localPosition();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }
};

TEST_F(RectTransformTest, LayoutFollowsAnchorsPivotAndOffsets) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected; // in the parent, whose rect is (-200, -100, 400, 200)
    };
    // Take "bottom-right": the anchor is the corner (200, -100), the offset (-5, 5) puts the pivot
    // at (195, -95), and with the pivot in the rect's own bottom-right corner its left edge is 195
    // - 100 = 95. Where the anchors are apart, sizeDelta is added to the distance between them:
    // "stretched with margins" is 400 - 40 = 360 wide. "Top band" hangs from y = 100 - 10 = 90 and
    // is 60 high, so it starts at 30.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {-40, -45, 100, 50}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {-200, 50, 100, 50}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 50}, {95, -95, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {-180, -90, 360, 180}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {-200, 30, 400, 60}},
        {"left half, pivot ignored by stretch", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100, 200, 200}},
    };
    SceneObject* parent = Parent();
    // The children pile up under one parent, which is harmless: each is laid out against the
    // parent alone, not its siblings.
    for (const Case& c : cases) {
        auto* o = world().CreateObject(c.what, parent, std::make_unique<RectTransform>());
        RectTransform* t = Rt(o);
        t->SetAnchorMin(c.anchorMin);
        t->SetAnchorMax(c.anchorMax);
        t->SetPivot(c.pivot);
        t->SetSizeDelta(c.sizeDelta);
        t->SetAnchoredPosition(c.anchored);
        Rect r = InParent(t);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
        // Offsets describe the same rect from the anchor corners.
        Vec2 pmin{-200 + 400 * c.anchorMin.x, -100 + 200 * c.anchorMin.y};
        // offsetMin runs from the lower anchor corner to the rect's lower corner. For "top band"
        // that is 30 - 100 = -70 in y.
        EXPECT_NEAR(t->offsetMin().x, r.x - pmin.x, 1e-3f) << c.what;
        EXPECT_NEAR(t->offsetMin().y, r.y - pmin.y, 1e-3f) << c.what;
    }
}

TEST_F(RectTransformTest, OffsetsSetTheCornersAndKeepTheOtherOne) {
    auto* o = world().CreateObject("Child", Parent(), std::make_unique<RectTransform>());
    RectTransform* t = Rt(o);
    t->Stretch();
    // Moves the lower corner to (-200 + 10, -100 + 20) = (-190, -80) and leaves the upper one.
    t->SetOffsetMin({10, 20});
    // Moves the upper corner to (200 - 30, 100 - 40) = (170, 60), so the size becomes 360 x 140
    // and the lower corner must still be where it was.
    t->SetOffsetMax({-30, -40});
    Rect r = InParent(t);
    EXPECT_NEAR(r.x, -190, 1e-3f);
    EXPECT_NEAR(r.y, -80, 1e-3f);
    EXPECT_NEAR(r.width, 360, 1e-3f);
    EXPECT_NEAR(r.height, 140, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentRectChanges) {
    SceneObject* parent = Parent();
    auto* corner = world().CreateObject("Corner", parent, std::make_unique<RectTransform>());
    Rt(corner)->SetAnchorMin({1, 1});
    Rt(corner)->SetAnchorMax({1, 1});
    Rt(corner)->SetAnchoredPosition({-10, -10});
    auto* grand = world().CreateObject("Fill", corner, std::make_unique<RectTransform>());
    Rt(grand)->Stretch();

    // The parent's top-right corner is now (400, 300), and the child keeps its 10 units from it on
    // both axes.
    Rt(parent)->SetSizeDelta({800, 600});
    EXPECT_NEAR(Rt(corner)->localPosition().x, 390, 1e-3f);
    EXPECT_NEAR(Rt(corner)->localPosition().y, 290, 1e-3f);
    // The resize moves the local position; the anchored position is what was asked for and must
    // not change.
    EXPECT_EQ(Rt(corner)->anchoredPosition(), (Vec2{-10, -10}));
    Rt(corner)->SetSizeDelta({50, 70});
    // Two levels down: the stretched grandchild takes the new size of its own parent.
    EXPECT_NEAR(Rt(grand)->rect().width, 50, 1e-3f);
    EXPECT_NEAR(Rt(grand)->rect().height, 70, 1e-3f);
}

TEST_F(RectTransformTest, MovingThePositionMovesTheAnchoredPosition) {
    SceneObject* parent = Parent();
    auto* o = world().CreateObject("Body", parent, std::make_unique<RectTransform>());
    Rt(o)->SetAnchorMin({0, 0});
    Rt(o)->SetAnchorMax({0, 0});
    Rt(o)->SetAnchoredPosition({50, 50});
    // As a physics body would: through the plain transform.
    o->transform()->SetLocalPosition({-100, 0, 0});
    // The anchor is the parent's corner (-200, -100), and from there to (-100, 0) is (100, 100).
    EXPECT_EQ(Rt(o)->anchoredPosition(), (Vec2{100, 100}));
    // And the layout keeps that place when the parent changes.
    Rt(parent)->SetSizeDelta({600, 200});
    // At 600 wide the anchor corner is at x = -300, and -300 + 100 = -200.
    EXPECT_NEAR(o->transform()->localPosition().x, -200, 1e-3f);
}

// B names its pivot after its offsets. Applied in file order, a late pivot could shift a rect that
// is already placed, so the result has to match the same offsets set from code: left -190, bottom
// -80, width 360.
TEST_F(RectTransformTest, DataFieldsApplyInAFixedOrderWhateverTheirOrderInTheFile) {
    const char* json = R"({"objects": [{"name": "P", "transform": {"type": "RectTransform", "sizeDelta": [400, 200]},
        "children": [
          {"name": "A", "transform": {"type": "RectTransform", "pivot": [0, 1], "anchorMin": [0, 1], "anchorMax": [0, 1],
                                      "sizeDelta": [100, 50], "anchoredPosition": [10, -10]}},
          {"name": "B", "transform": {"type": "RectTransform", "stretch": true, "offsetMin": [10, 20],
                                      "offsetMax": [-30, -40], "pivot": [0, 0]}}]}]})";
    ASSERT_TRUE(SceneLoader::BuildScene(world(), Json::parse(json), "inline"));
    Rect a = InParent(Rt(world().FindObject("P/A")));
    // A's pivot is its top-left corner, placed 10 in and 10 down from the parent's (-200, 100):
    // left edge -190, top edge 90.
    EXPECT_NEAR(a.x, -190, 1e-3f);
    EXPECT_NEAR(a.y + a.height, 90, 1e-3f);
    Rect b = InParent(Rt(world().FindObject("P/B")));
    EXPECT_NEAR(b.x, -190, 1e-3f);
    EXPECT_NEAR(b.y, -80, 1e-3f);
    EXPECT_NEAR(b.width, 360, 1e-3f);
}

} // namespace
