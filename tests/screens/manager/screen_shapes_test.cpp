/*
 * Opens the main screens in turn on a range of portrait sizes and checks that their key parts stay
 * within the canvas, then checks on plain numbers the scaling rule that fits a box into its
 * parent. Boxes are compared in world space, after the entrance has finished, so the scales and
 * offsets applied on the way count too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "screens/fitting/fit_in_parent.h"
#include "screens/manager/screen_test_support.h"

// Every screen's controls lie inside the screen on each portrait shape, phones to tablets:
// a wide tablet's canvas is 1080 units wide but only 1440 tall.

namespace {

struct Shape {
    int width, height;
};

class ScreenShapesTest : public test::MainSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        // The size has to be set before the base fixture builds the scene, so that the layout is
        // made for this shape.
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        MainSceneFixture::SetUp();
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        // The screen size is global, so the default goes back for whichever test runs next.
        eng::Screen::SetSize(1080, 1920);
    }
};

TEST_P(ScreenShapesTest, EveryScreensControlsLieInsideTheScreen) {
    struct Case {
        UIType type;
        const char* arg;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {UIType::PowerUp, "Normal", {"Content/Container/Panel/Header", "Content/Container/Panel/Header/Close",
                                     "Content/Container/Panel/Rows/Item_ShellRecover"}},
        {UIType::IAP, "Normal", {"Content/Panel", "Content/Back"}},
        {UIType::Setting, "Normal", {"Container/Panel", "Container/Normal/Close"}},
        {UIType::Settlement, "Normal", {"Content/Panel"}},
        {UIType::Revive, "Normal", {"Content/Panel"}},
    };
    const test::WorldBox screen = test::WorldBoxOf(world().FindObject("UI"));
    // Absorbs float rounding for parts that lie exactly on the screen's edge.
    const float slack = 1e-3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::EnumName(c.type));
        BaseUI* ui = Manager()->GetUI(c.type);
        ASSERT_NE(ui, nullptr);
        ui->Open({}, UIArgs{eng::MethodArg::String(c.arg)});
        StepSeconds(1.5); // the slowest entrance has ended
        for (const char* path : c.parts) {
            eng::SceneObject* o = ui->sceneObject()->Find(path);
            ASSERT_NE(o, nullptr) << path;
            const test::WorldBox b = test::WorldBoxOf(o);
            EXPECT_GE(b.left, screen.left - slack) << path;
            EXPECT_LE(b.right, screen.right + slack) << path;
            EXPECT_GE(b.bottom, screen.bottom - slack) << path;
            EXPECT_LE(b.top, screen.top + slack) << path;
        }
        // Each screen is closed and given time to leave, so that it does not overlap the next
        // case.
        ui->CloseForce();
        StepSeconds(1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2340}, Shape{1440, 3120},
                                           Shape{1536, 2048}, Shape{1668, 2388}, Shape{2048, 2732}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence the "x", as in 1536x2048.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace

TEST(FitInParent, ScalesDownAboutThePivotToKeepTheMarginAndNeverUp) {
    struct Case {
        // The child's rect is measured from its pivot, and the pivot is given in the parent's
        // coordinates. In the first case the pivot lies at -680, 40 above the parent's bottom
        // edge, leaving 1440 - 40 - 24 = 1376 units above it for a box 1640 tall, a scale of about
        // 0.84.
        eng::Rect child;
        eng::Vec2 pivot;
        float k;
    };
    const eng::Rect parent{-540, -720, 1080, 1440};
    const Case cases[] = {
        {{-500, 0, 1000, 1640}, {0, -680}, (1440 - 40 - 24) / 1640.0f}, // the power-up box on a wide tablet
        {{-500, 0, 1000, 800}, {0, -680}, 1.0f},                          // room enough: left as it is
        {{-600, -100, 1200, 200}, {0, 0}, (540 - 24) / 600.0f},           // too wide
    };
    for (const Case& c : cases) EXPECT_NEAR(FitInParent::ScaleFor(c.child, c.pivot, parent, 24), c.k, 1e-5f);
}
