#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "screens/manager/screen_test_support.h"

// The HUD's and the menu's widgets keep off the boss's marks and its HP bar on every
// portrait shape: a widget over them hides what the player aims at.

namespace {

struct Shape {
    int width, height;
};

class HudLayoutTest : public test::MainSceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        MainSceneFixture::SetUp();
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    test::WorldBox Box(const std::string& path) {
        eng::SceneObject* o = world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? test::WorldBoxOf(o) : test::WorldBox{};
    }
};

TEST_P(HudLayoutTest, WidgetsKeepOffTheBossMarksAndItsHpBar) {
    std::vector<std::pair<std::string, test::WorldBox>> boss;
    eng::SceneObject* marks = world().FindObjectByName("Marks");
    ASSERT_NE(marks, nullptr);
    for (eng::SceneObject* m : marks->children()) boss.emplace_back(m->name(), test::WorldBoxOf(m));
    eng::SceneObject* bar = world().FindObjectByName("HpBar");
    ASSERT_NE(bar, nullptr);
    boss.emplace_back("HpBar", test::WorldBoxOf(bar));

    const std::string hud = "UI/Game/Content/TopBar/", menu = "UI/Menu/Content/";
    for (const std::string& widget : {hud + "Pause", hud + "Coin", hud + "TotalCoin", hud + "Gift", menu + "Top/Coin",
                                      menu + "Top/Rank", menu + "Top/Setting", menu + "Bottom/Gift",
                                      menu + "Bottom/PowerUp", menu + "Bottom/IAP"}) {
        const test::WorldBox w = Box(widget);
        for (auto& [name, area] : boss)
            EXPECT_FALSE(w.Overlaps(area)) << widget << " over " << name << ": " << w.bottom << ".." << w.top << " / "
                                           << area.bottom << ".." << area.top;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2340}, Shape{1440, 3120},
                                           Shape{1536, 2048}, Shape{2048, 2732}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
