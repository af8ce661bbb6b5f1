// A new player on a tablet gets from the menu into the tutorial: the built-in player presses
// the menu's start as a person would, so a control covering it keeps it in the menu for ever.
// A tablet's canvas is only 1440 units tall, so the tutorial's speech box must fit it too.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "scenario/autoplay_fixture.h"
#include "screens/tutorial/teach_manager.h"

namespace {

struct Shape {
    int width, height;
};

class TabletStartTest : public test::AutoplayFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        AutoplayFixture::SetUp();
        DataSystem::SetTeaching(false); // a first launch
    }
    void TearDown() override {
        AutoplayFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
};

TEST_P(TabletStartTest, AFreshAutoplayLeavesTheMenuForTheTutorial) {
    StartWithPlayer(5);
    ASSERT_TRUE(PlayUntil([&] { return log.Contains("tutorial: began"); }, 8)) << "still in the menu";

    // The tutorial's speech box is whole on the short canvas, under the cannon it talks about.
    TeachManager* teach = TeachManager::InstanceIfCreated();
    eng::SceneObject* box = teach && teach->Overlay() ? teach->Overlay()->Find("Container/Panel") : nullptr;
    ASSERT_NE(box, nullptr);
    const test::WorldBox b = test::WorldBoxOf(box), screen = test::WorldBoxOf(world().FindObject("UI"));
    EXPECT_GE(b.bottom, screen.bottom) << "the speech box runs off the bottom";
    eng::SceneObject* cannon = world().FindObjectByName("Hub");
    ASSERT_NE(cannon, nullptr);
    EXPECT_LE(b.top, test::WorldBoxOf(cannon).bottom) << "the speech box covers the cannon";
}

INSTANTIATE_TEST_SUITE_P(Tablets, TabletStartTest,
                         ::testing::Values(Shape{1536, 2048}, Shape{1668, 2388}, Shape{2048, 2732}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
