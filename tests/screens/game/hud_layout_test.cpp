#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/screen.h"
#include "framework/localization/localization_manager.h"
#include "screens/game/hud_fixture.h"
#include "screens/gift/gift_ui.h"
#include "screens/settlement/settlement_ui.h"

// The HUD's and the menu's widgets keep off the boss's marks and its HP bar, off the play
// field and off each other on every portrait shape: a widget over them hides what the player
// aims at, or what the player is told.

namespace {

struct Shape {
    int width, height;
};

// Pieces drawn together (a widget and its parts), which may overlap one another.
using Group = std::vector<std::string>;

class HudLayoutTest : public test::HudFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        HudFixture::SetUp();
    }
    void TearDown() override {
        HudFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
    eng::SceneObject* Object(const std::string& path) {
        eng::SceneObject* o = world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    test::WorldBox Box(const std::string& path) {
        eng::SceneObject* o = Object(path);
        return o ? test::WorldBoxOf(o) : test::WorldBox{};
    }
    test::WorldBox Ink(const std::string& path) {
        eng::SceneObject* o = Object(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path << " has no text";
        return t ? test::InkBoxOf(t) : test::WorldBox{};
    }
    // No piece of one group over a piece of another.
    void ExpectApart(const std::vector<Group>& groups) {
        for (size_t i = 0; i < groups.size(); ++i)
            for (size_t j = i + 1; j < groups.size(); ++j)
                for (const std::string& a : groups[i])
                    for (const std::string& b : groups[j]) {
                        const test::WorldBox p = Box(a), q = Box(b);
                        EXPECT_FALSE(p.Overlaps(q)) << a << " over " << b << ": " << p.bottom << ".." << p.top << " / "
                                                    << q.bottom << ".." << q.top;
                    }
    }
    static std::string Span(const test::WorldBox& b) {
        return "x " + std::to_string(b.left) + ".." + std::to_string(b.right) + ", y " + std::to_string(b.bottom) +
               ".." + std::to_string(b.top);
    }
    static constexpr float kSlack = 1e-3f;

    const std::string top = "UI/Game/Content/TopBar/", menu = "UI/Menu/Content/";
};

TEST_P(HudLayoutTest, WidgetsKeepOffTheBossMarksAndItsHpBar) {
    std::vector<std::pair<std::string, test::WorldBox>> boss;
    eng::SceneObject* marks = world().FindObjectByName("Marks");
    ASSERT_NE(marks, nullptr);
    for (eng::SceneObject* m : marks->children()) boss.emplace_back(m->name(), test::WorldBoxOf(m));
    eng::SceneObject* bar = world().FindObjectByName("HpBar");
    ASSERT_NE(bar, nullptr);
    boss.emplace_back("HpBar", test::WorldBoxOf(bar));

    for (const std::string& widget : {top + "Pause", top + "Coin", top + "TotalCoin", top + "Gift", top + "Level",
                                      top + "Score", menu + "Top/Coin", menu + "Top/Rank", menu + "Top/Setting",
                                      menu + "Bottom/Gift", menu + "Bottom/PowerUp", menu + "Bottom/IAP"}) {
        const test::WorldBox w = Box(widget);
        for (auto& [name, area] : boss)
            EXPECT_FALSE(w.Overlaps(area)) << widget << " over " << name << ": " << w.bottom << ".." << w.top << " / "
                                           << area.bottom << ".." << area.top;
    }
}

// Enemies and shells move everywhere under the boss's head band (its halo), so the HUD lives
// inside that band, its widgets side by side.
TEST_P(HudLayoutTest, HudWidgetsStayInTheTopBandApart) {
    OpenHud();
    eng::SceneObject* halo = world().FindObjectByName("Halo");
    ASSERT_NE(halo, nullptr);
    const test::WorldBox band = test::WorldBoxOf(halo), screen = Box("UI");
    const std::vector<Group> widgets = {
        {top + "Pause"},
        {top + "Level", top + "Level/Label", top + "Level/Roll/Current"},
        {top + "Score"},
        {top + "Coin"},
        {top + "TotalCoin"},
        {top + "Gift", top + "Gift/Icon", top + "Gift/Value", top + "Gift/Points", top + "Gift/TipPlate"},
    };
    for (const Group& g : widgets)
        for (const std::string& path : g) {
            const test::WorldBox b = Box(path);
            EXPECT_GE(b.bottom, band.bottom - kSlack) << path << " reaches into the play field: " << Span(b);
            EXPECT_GE(b.left, screen.left - kSlack) << path;
            EXPECT_LE(b.right, screen.right + kSlack) << path;
        }
    ExpectApart(widgets);

    // The gift's words fit their plate in every language, and its figure stays clear of its icon.
    GiftUI* giftUI = Object(top + "Gift")->GetComponent<GiftUI>();
    ASSERT_NE(giftUI, nullptr);
    using Zeph::Localization::LanguageType;
    for (const eng::EnumMember& m : eng::EnumMembers<LanguageType>()) {
        SCOPED_TRACE(m.name);
        Zeph::LocalizationManager::ChangeLanguage(LanguageType(m.value));
        giftUI->Setup(0, 999);
        Step();
        const test::WorldBox plate = Box(top + "Gift/TipPlate"), tip = Ink(top + "Gift/Tip");
        EXPECT_TRUE(tip.left >= plate.left && tip.right <= plate.right && tip.bottom >= plate.bottom &&
                    tip.top <= plate.top)
            << "tip " << Span(tip) << " / plate " << Span(plate);
        EXPECT_FALSE(Ink(top + "Gift/Value").Overlaps(Box(top + "Gift/Icon")));
        EXPECT_LE(Ink(top + "Gift/Value").right, Box(top + "Gift").right + kSlack);
    }
    Zeph::LocalizationManager::ChangeLanguage(LanguageType::en);
}

TEST_P(HudLayoutTest, GiftWidgetKeepsOffTheStageCompletePanel) {
    OpenHud();
    GameSystem::SetLevel(2);
    hud->ShowComplete(0);
    const Group gift = {top + "Gift", top + "Gift/TipPlate", top + "Gift/Icon"};
    for (float t = 0; t < 0.8f; t += 0.05f) { // the panel swells past its size on the way in
        StepSeconds(0.05);
        const test::WorldBox panel = Box("UI/Game/Content/Complete/Panel");
        for (const std::string& g : gift)
            EXPECT_FALSE(Box(g).Overlaps(panel)) << g << " at " << t << " s: " << Span(Box(g)) << " / " << Span(panel);
    }
}

// After the bonus video the rows that say so show an icon and a figure or a word; the icon
// must stay off what is written, whatever the width of the figure.
TEST_P(HudLayoutTest, CollectedRowsKeepTheirIconsOffTheirWords) {
    OpenHud();
    DataSystem::SetCoin(10);
    GameSystem::SetCoin(4321);
    GameSystem::SetLevel(2);
    hud->ShowComplete(0);
    StepSeconds(1);
    hud->TakeAdCoin();
    StepSeconds(1);
    const std::string watched = "UI/Game/Content/Complete/Panel/Buttons/Watched/";
    ASSERT_TRUE(Object(watched + "Icon")->activeInHierarchy());
    const test::WorldBox icon = Box(watched + "Icon"), reward = Ink(watched + "Reward"), label = Ink(watched + "Label");
    EXPECT_FALSE(icon.Overlaps(reward)) << "icon " << Span(icon) << " / figure " << Span(reward);
    EXPECT_FALSE(icon.Overlaps(label)) << "icon " << Span(icon) << " / word " << Span(label);
    EXPECT_FALSE(reward.Overlaps(label)) << "figure " << Span(reward) << " / word " << Span(label);
    EXPECT_LE(label.right, Box(watched.substr(0, watched.size() - 1)).right + kSlack) << "word " << Span(label);

    auto* settlement = static_cast<SettlementUI*>(Manager()->GetUI(UIType::Settlement));
    ASSERT_NE(settlement, nullptr);
    settlement->Open({}, UIArgs{eng::MethodArg::String("Normal")});
    StepSeconds(1.5);
    settlement->TakeAdCoin();
    StepSeconds(1);
    const std::string panel = "UI/Settlement/Content/Panel/";
    ASSERT_TRUE(Object(panel + "Ad/Got")->activeInHierarchy());
    for (auto [iconPath, textPath] : {std::pair{panel + "Coins/Icon", panel + "Coins/Text"},
                                      std::pair{panel + "Ad/Got/Icon", panel + "Ad/Got/Label"}}) {
        const test::WorldBox i = Box(iconPath), w = Ink(textPath);
        EXPECT_FALSE(i.Overlaps(w)) << iconPath << " " << Span(i) << " / " << textPath << " " << Span(w);
    }
}

// Every row of the menu, top to bottom, clear of the others: the start button most of all,
// which a covered press never reaches.
TEST_P(HudLayoutTest, MenuRowsKeepOffEachOther) {
    ExpectApart({
        {menu + "Top/Coin"},
        {menu + "Top/Rank"},
        {menu + "Top/Setting"},
        {menu + "Titles/Level", menu + "Titles/Best"},
        {menu + "Start/Button", menu + "Start/Button/Label"},
        {menu + "Bottom/IAP"},
        {menu + "Bottom/PowerUp/Button", menu + "Bottom/PowerUp/Level"},
        {menu + "Bottom/Gift", menu + "Bottom/Gift/TipPlate"},
    });
    const test::WorldBox screen = Box("UI");
    for (const char* path : {"Bottom/PowerUp/Level", "Bottom/IAP", "Bottom/Gift", "Top/Coin", "Top/Setting"}) {
        const test::WorldBox b = Box(menu + path);
        EXPECT_TRUE(b.left >= screen.left - kSlack && b.right <= screen.right + kSlack &&
                    b.bottom >= screen.bottom - kSlack && b.top <= screen.top + kSlack)
            << path << " " << Span(b);
    }
    // The bottom row stands on the arena, clear of its rim: on a notched screen the arena's
    // lower edge rises, and the row must rise with it.
    eng::SceneObject* halo = world().FindObjectByName("Halo");
    ASSERT_NE(halo, nullptr);
    eng::SceneObject* body = nullptr;
    for (eng::SceneObject* c : halo->parent()->children())
        if (c->name() == "Body") body = c;
    ASSERT_NE(body, nullptr);
    constexpr float kRim = 32; // the frame sprite's strokes reach this far in from its edge
    const test::WorldBox frame = test::WorldBoxOf(body);
    const float perUnit = (frame.top - frame.bottom) / static_cast<eng::RectTransform*>(body->transform())->size().y;
    const float rimTop = frame.bottom + kRim * perUnit;
    for (const char* path : {"Bottom/PowerUp/Button", "Bottom/PowerUp/Level", "Bottom/IAP", "Bottom/Gift"}) {
        const test::WorldBox b = Box(menu + path);
        EXPECT_GE(b.bottom, rimTop - kSlack) << path << " over the arena's rim: " << Span(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2340}, Shape{1440, 3120},
                                           Shape{1536, 2048}, Shape{1668, 2388}, Shape{2048, 2732}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
