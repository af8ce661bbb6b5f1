#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "screens/gift/gift_ui.h"
#include "screens/manager/screen_test_support.h"

// Texts a player reads against the panel drawn behind them, with the colours the screens
// really show (the price of an upgrade out of reach included): 4.5 : 1 for body text, 3 : 1
// for large text (32 canvas units and up: the font is regular weight, and the canvas is 1080
// units wide).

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

// Where a screen's picture lies, without the open and close clips' scales and turns: a
// rect in the screen's own units.
eng::Rect PlacedRect(eng::SceneObject* o, eng::SceneObject* root) {
    auto* rt = dynamic_cast<eng::RectTransform*>(o->transform());
    eng::Rect r = rt ? rt->rect() : eng::Rect{};
    for (eng::SceneObject* p = o; p && p != root; p = p->parent()) {
        r.x += p->transform()->localPosition().x;
        r.y += p->transform()->localPosition().y;
    }
    return r;
}

// The colour an image shows at p: its tint times its sprite's texel there (the middle of a
// sliced one, whose borders are only its rounded edge).
eng::Color ImageColourAt(const eng::Image& image, const eng::Rect& r, eng::Vec2 p) {
    eng::Color c = image.color();
    const eng::Sprite* s = image.sprite();
    if (!s || s->width() <= 0 || s->height() <= 0 || r.width <= 0 || r.height <= 0) return c;
    float u = 0.5f, v = 0.5f;
    if (image.type != eng::ImageType::Sliced) {
        u = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
        v = std::clamp(1 - (p.y - r.y) / r.height, 0.0f, 1.0f);
    }
    const int x = std::min(int(u * float(s->width())), s->width() - 1), y = std::min(int(v * float(s->height())), s->height() - 1);
    const uint8_t* texel = &s->pixels()[(size_t(y) * size_t(s->width()) + size_t(x)) * 4];
    return {c.r * float(texel[0]) / 255, c.g * float(texel[1]) / 255, c.b * float(texel[2]) / 255, c.a * float(texel[3]) / 255};
}

std::string Hex(eng::Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06X", unsigned(c.ToRGBA8() >> 8));
    return out;
}

eng::Color Over(eng::Color top, eng::Color below) {
    const float a = top.a;
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// Every text of every screen template reaches its contrast on what is drawn behind it: the
// images under its middle, composited in drawing order over the arena (its darkest and its
// lightest background) where the screen leaves it showing, panels tinted at run time in each
// of their colours. Colours written into the text as markup count too. Images hidden in the
// template (the other state of a button) are not behind anything, unless they hold the text.
TEST_F(TextContrastTest, EveryTemplateTextIsReadableOnWhatIsBehindIt) {
    eng::SceneObject* canvas = Find("UI");
    ASSERT_NE(canvas, nullptr);
    // The templates the scene does not hold are made on demand: placed here to be walked.
    std::vector<std::string> inScene;
    for (eng::SceneObject* screen : canvas->children()) inScene.push_back(screen->name());
    std::vector<std::string> made;
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::ContentRoot() + "/ui")) {
        if (entry.path().extension() != ".json") continue;
        ++templates;
        eng::Json t;
        ASSERT_TRUE(eng::Resources::ReadJson("ui/" + entry.path().filename().string(), t));
        if (std::find(inScene.begin(), inScene.end(), t.value("name", "")) != inScene.end()) continue;
        ASSERT_NE(eng::SceneLoader::Instantiate(world(), "ui/" + entry.path().stem().string(), canvas), nullptr)
            << entry.path();
        made.push_back(t.value("name", ""));
    }
    ASSERT_GT(templates, 10);
    Step();
    // A persistent one (the simulated video) has left the canvas for a root of its own.
    std::vector<eng::SceneObject*> screens = canvas->children();
    for (const std::string& name : made)
        if (std::none_of(screens.begin(), screens.end(), [&](eng::SceneObject* o) { return o->name() == name; })) {
            eng::SceneObject* moved = Find(name);
            ASSERT_NE(moved, nullptr) << name;
            screens.push_back(moved);
        }

    eng::Json boss;
    ASSERT_TRUE(eng::Resources::ReadJson("arena/Boss.json", boss));
    std::vector<eng::Color> arena;
    for (const auto& c : boss["components"])
        if (c.contains("_bgColors"))
            for (const auto& text : c["_bgColors"]) {
                eng::Color parsed;
                ASSERT_TRUE(eng::Color::Parse(text.get<std::string>().c_str(), parsed));
                arena.push_back(parsed);
            }
    ASSERT_FALSE(arena.empty());
    std::sort(arena.begin(), arena.end(), [](eng::Color a, eng::Color b) { return Luminance(a) < Luminance(b); });
    const eng::Color arenaShades[2] = {arena.front(), arena.back()};

    int texts = 0;
    auto checkScreen = [&](eng::SceneObject* screen, const std::string& tinted) {
        SCOPED_TRACE(tinted);
        // The screen's objects in drawing order.
        std::vector<eng::SceneObject*> order;
        std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
            order.push_back(o);
            for (eng::SceneObject* child : o->children()) walk(child);
        };
        walk(screen);
        for (size_t i = 0; i < order.size(); ++i) {
            const eng::Text* text = order[i]->GetComponent<eng::Text>();
            if (!text) continue;
            ++texts;
            const eng::Rect box = PlacedRect(order[i], screen);
            const eng::Vec2 middle = box.center();
            // Behind it: images drawn before it whose rect holds its middle, that show whenever
            // it does (its own ancestors, or shown in the template below the nearest one).
            auto isAncestor = [&](eng::SceneObject* a) {
                for (eng::SceneObject* p = order[i]->parent(); p; p = p->parent())
                    if (p == a) return true;
                return false;
            };
            std::vector<eng::Color> layers;
            for (size_t j = 0; j < i; ++j) {
                const eng::Image* image = order[j]->GetComponent<eng::Image>();
                if (!image || !image->enabled()) continue;
                bool shown = true;
                for (eng::SceneObject* p = order[j]; p && !isAncestor(p) && p != screen; p = p->parent())
                    shown = shown && p->activeSelf();
                if (!shown) continue;
                const eng::Rect r = PlacedRect(order[j], screen);
                if (!r.Contains(middle)) continue;
                layers.push_back(ImageColourAt(*image, r, middle));
            }
            // The text's own colour and any written into it.
            std::vector<eng::Color> inks{text->color()};
            static const std::regex markup("<color=(#[0-9A-Fa-f]{6,8})>");
            for (std::sregex_iterator m(text->text().begin(), text->text().end(), markup), end; m != end; ++m) {
                eng::Color c;
                if (eng::Color::Parse((*m)[1].str().c_str(), c)) inks.push_back(c);
            }
            const float needed = text->fontSize() >= 32 ? 3.0f : 4.5f;
            for (eng::Color shade : arenaShades) {
                eng::Color behind = shade;
                for (eng::Color layer : layers) behind = Over(layer, behind);
                for (eng::Color ink : inks) {
                    if (ink.a < 0.05f) ink.a = 1; // faded in before it is read
                    const eng::Color seen = Over(ink, behind);
                    EXPECT_GE(Contrast(seen, behind), needed)
                        << order[i]->Path() << ": " << Hex(ink) << " on " << Hex(behind) << ", "
                        << text->fontSize() << " units";
                }
            }
        }
    };
    for (eng::SceneObject* screen : screens) checkScreen(screen, "as in the template");

    // Panels a screen tints at run time (with the boss's body), in each of their colours.
    struct Tints {
        std::string screen, component, colours;
        std::vector<std::string> images;
    };
    const Tints tints[] = {{"Menu", "MenuUI", "_buttonColors", {"_iapButtonImage", "_giftButtonImage"}},
                           {"Game", "GameUI", "_completeBGColors", {"_completeBG"}}};
    for (const Tints& t : tints) {
        eng::SceneObject* screen = Find("UI/" + t.screen);
        ASSERT_NE(screen, nullptr) << t.screen;
        eng::Json data;
        ASSERT_TRUE(eng::Resources::ReadJson("ui/" + t.component + ".json", data));
        const eng::Json* fields = nullptr;
        for (const auto& c : data["components"])
            if (c.value("type", "") == t.component) fields = &c;
        ASSERT_TRUE(fields && fields->contains(t.colours)) << t.component;
        std::vector<eng::Image*> images;
        for (const std::string& field : t.images) {
            eng::SceneObject* o = Find("UI/" + t.screen + "/" + fields->value(field, ""));
            images.push_back(o ? o->GetComponent<eng::Image>() : nullptr);
            ASSERT_NE(images.back(), nullptr) << t.component << "." << field;
        }
        for (const auto& text : (*fields)[t.colours]) {
            eng::Color c;
            ASSERT_TRUE(eng::Color::Parse(text.get<std::string>().c_str(), c));
            for (eng::Image* image : images) image->SetColor(c);
            checkScreen(screen, t.component + "." + t.colours + " " + text.get<std::string>());
        }
    }
    EXPECT_GT(texts, 100);
}

} // namespace
