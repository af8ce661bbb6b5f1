#include <gtest/gtest.h>

#include <string>

#include "arena/obstacle_group.h"
#include "arena/obstacle_manager.h"
#include "screens/manager/screen_test_support.h"

namespace {

using test::WorldBox;
using test::WorldBoxOf;

// Every stage's layout in the real scene.
using ObstacleLayoutTest = test::PhoneSceneFixture;

// An obstacle under a HUD widget is hidden from the player (or, under the tap-to-start hint,
// hides the hint), one on a boss mark looks stuck to the frame, two on each other read as
// one odd shape.
TEST_P(ObstacleLayoutTest, ObstaclesStayClearOfTheHudTheBossMarksAndEachOther) {
    std::vector<std::pair<std::string, WorldBox>> keepOut;
    eng::SceneObject* hud = Manager()->GetUI(UIType::Game)->sceneObject();
    for (const char* path : {"Content/TopBar/Pause", "Content/TopBar/Level", "Content/TopBar/Score", "Content/TopBar/Coin",
                             "Content/TopBar/TotalCoin", "Content/TopBar/Gift", "Content/Tip/Hint/Ring",
                             "Content/Tip/Hint/Label"}) {
        eng::SceneObject* o = hud->Find(path);
        ASSERT_TRUE(o) << path;
        keepOut.emplace_back(path, WorldBoxOf(o));
    }
    eng::SceneObject* marks = world().FindObjectByName("Marks");
    ASSERT_TRUE(marks);
    for (eng::SceneObject* m : marks->children()) keepOut.emplace_back(m->name(), WorldBoxOf(m));

    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (int level = 1; level <= obstacles->GroupCount(); ++level) {
        GameSystem::SetLevel(level);
        obstacles->Load();
        StepSeconds(0.4); // fitted on its first frame, grown in after 0.3 s
        const auto& group = obstacles->CurGroup()->Obstacles();
        for (size_t i = 0; i < group.size(); ++i) {
            const WorldBox b = WorldBoxOf(group[i].get());
            for (auto& [name, area] : keepOut)
                EXPECT_FALSE(b.Overlaps(area)) << "stage " << level << ": " << group[i]->name() << " under " << name;
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE(b.Overlaps(WorldBoxOf(group[j].get())))
                    << "stage " << level << ": " << group[i]->name() << " and " << group[j]->name() << " overlap";
        }
    }
    obstacles->ClearAll();
}

INSTANTIATE_TEST_SUITE_P(Phones, ObstacleLayoutTest, ::testing::Values(1920, 2340));

} // namespace
