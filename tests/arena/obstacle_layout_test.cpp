#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arena/obstacle_group.h"
#include "arena/obstacle_manager.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "screens/manager/screen_test_support.h"

namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box BoxOf(eng::SceneObject* o) {
    eng::Vec3 c[4];
    static_cast<eng::RectTransform*>(o->transform())->GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const eng::Vec3& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// Every stage's layout in the real scene, on a phone of the given height.
class ObstacleLayoutTest : public test::MainSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, GetParam());
        MainSceneFixture::SetUp();
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
};

// An obstacle under a HUD widget is hidden from the player (or, under the tap-to-start hint,
// hides the hint), one on a boss mark looks stuck to the frame, two on each other read as
// one odd shape.
TEST_P(ObstacleLayoutTest, ObstaclesStayClearOfTheHudTheBossMarksAndEachOther) {
    std::vector<std::pair<std::string, Box>> keepOut;
    eng::SceneObject* hud = Manager()->GetUI(UIType::Game)->sceneObject();
    for (const char* path : {"Content/TopBar/Pause", "Content/TopBar/Level", "Content/TopBar/Score", "Content/TopBar/Coin",
                             "Content/TopBar/TotalCoin", "Content/TopBar/Gift", "Content/Tip/Hint/Ring",
                             "Content/Tip/Hint/Label"}) {
        eng::SceneObject* o = hud->Find(path);
        ASSERT_TRUE(o) << path;
        keepOut.emplace_back(path, BoxOf(o));
    }
    eng::SceneObject* marks = world().FindObjectByName("Marks");
    ASSERT_TRUE(marks);
    for (eng::SceneObject* m : marks->children()) keepOut.emplace_back(m->name(), BoxOf(m));

    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (int level = 1; level <= obstacles->GroupCount(); ++level) {
        GameSystem::SetLevel(level);
        obstacles->Load();
        StepSeconds(0.4); // fitted on its first frame, grown in after 0.3 s
        const auto& group = obstacles->CurGroup()->Obstacles();
        for (size_t i = 0; i < group.size(); ++i) {
            const Box b = BoxOf(group[i].get());
            for (auto& [name, area] : keepOut)
                EXPECT_FALSE(b.Overlaps(area)) << "stage " << level << ": " << group[i]->name() << " under " << name;
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE(b.Overlaps(BoxOf(group[j].get())))
                    << "stage " << level << ": " << group[i]->name() << " and " << group[j]->name() << " overlap";
        }
    }
    obstacles->ClearAll();
}

INSTANTIATE_TEST_SUITE_P(Phones, ObstacleLayoutTest, ::testing::Values(1920, 2340));

} // namespace
