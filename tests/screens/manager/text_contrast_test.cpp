#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "screens/gift/gift_ui.h"
#include "screens/manager/screen_test_support.h"

// Texts a player reads against the panel drawn behind them, with the colours the screens
// really show (the price of an upgrade out of reach included): 4.5 : 1 for body text, 3 : 1
// for large text (24 canvas units and up).

namespace {

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(eng::Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
float Contrast(eng::Color a, eng::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class TextContrastTest : public test::MainSceneFixture {
protected:
    eng::SceneObject* Find(const std::string& path) { return world().FindObject(path); }
    eng::Color TextColour(const std::string& path) {
        eng::SceneObject* o = Find(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->color() : eng::Color{};
    }
    eng::Color PanelColour(const std::string& path) {
        eng::SceneObject* o = Find(path);
        eng::Image* i = o ? o->GetComponent<eng::Image>() : nullptr;
        EXPECT_NE(i, nullptr) << path;
        if (!i) return {};
        // A see-through panel's contrast would depend on whatever lies behind it.
        EXPECT_FLOAT_EQ(i->color().a, 1) << path;
        return i->color();
    }
};

TEST_F(TextContrastTest, TextsReachTheirContrastOnThePanelBehindThem) {
    // Every price out of reach.
    DataSystem::SetCoin(0);
    BaseUI* powerUp = Manager()->GetUI(UIType::PowerUp);
    ASSERT_NE(powerUp, nullptr);
    powerUp->Open({}, UIArgs{eng::MethodArg::String("Normal")});
    StepSeconds(1.5);

    eng::Color giftCount;
    ASSERT_TRUE(eng::Color::Parse(GiftUI::kCountColor, giftCount));
    struct Case {
        std::string what;
        eng::Color text;
        std::string panel;
        float needed;
    };
    const std::string menuGift = "UI/Menu/Content/Bottom/Gift/", hudGift = "UI/Game/Content/TopBar/Gift/";
    const std::string shop = "UI/IAP/Content/Panel/", rows = "UI/PowerUp/Content/Container/Panel/Rows/";
    const Case cases[] = {
        {"menu gift count", giftCount, menuGift + "TipPlate", 4.5f},
        {"menu gift tip", TextColour(menuGift + "Tip"), menuGift + "TipPlate", 4.5f},
        {"HUD gift count", giftCount, hudGift + "TipPlate", 4.5f},
        {"HUD gift tip", TextColour(hudGift + "Tip"), hudGift + "TipPlate", 4.5f},
        {"small pack amount", TextColour(shop + "Pack1/Amount"), shop + "Pack1", 3},
        {"small pack title", TextColour(shop + "Pack1/Title"), shop + "Pack1", 3},
        {"big pack amount", TextColour(shop + "Pack2/Amount"), shop + "Pack2", 3},
        {"big pack title", TextColour(shop + "Pack2/Title"), shop + "Pack2", 3},
        {"shop title", TextColour(shop + "Header/Title"), shop + "Header", 3},
        {"unaffordable level price", TextColour(rows + "Level/Upgrade/NoMax/Cost"), rows + "Level/Upgrade", 3},
        {"unaffordable shell price", TextColour(rows + "ShellCount/PowerUP/NoMax/Cost"), rows + "ShellCount/PowerUP", 3},
        {"max label", TextColour(rows + "Level/Upgrade/Max/Text"), rows + "Level/Upgrade/Max", 3},
        {"power-up title", TextColour("UI/PowerUp/Content/Container/Panel/Header/Title"),
         "UI/PowerUp/Content/Container/Panel/Header", 3},
        {"power-up close", TextColour("UI/PowerUp/Content/Container/Panel/Header/Close/X"),
         "UI/PowerUp/Content/Container/Panel/Header/Close", 3},
    };
    for (const Case& c : cases)
        EXPECT_GE(Contrast(c.text, PanelColour(c.panel)), c.needed) << c.what;
}

} // namespace
