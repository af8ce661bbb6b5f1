/*
 * Plays animation clips written as JSON on a small UI tree and reads the animated values back from
 * the components. The fixture puts the player and a CanvasGroup on Panel, with an image on Bar and
 * a text on Label below it. Tracks reach Bar and Label by path, and a track without a path acts on
 * the player's own object. Both tests stop halfway through a one-second clip, where each value is
 * the middle of its two keys.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_player.h"
#include "engine/anim/animation_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

class UiAnimProperties : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This fixture does not ask for the modules, so it adds the system that advances the
        // players itself; without it Step would leave the clips at rest.
        engine->AddSystem(std::make_unique<AnimationSystem>(), AnimationSystem::kOrder);
        canvas = test::MakeCanvas(world());
        // No image on Panel or Label: "color" on Label must find the text and nothing else.
        panel = test::MakeRect(world(), canvas, "Panel", {0, 0}, {400, 400}, false);
        group = panel->AddComponent<CanvasGroup>();
        bar = test::MakeRect(world(), panel, "Bar", {0, 0}, {300, 40})->GetComponent<Image>();
        label = test::MakeRect(world(), panel, "Label", {0, 0}, {300, 40}, false)->AddComponent<Text>();
        player = panel->AddComponent<AnimationPlayer>();
    }
    // Parses a clip, gives it to the player and starts it under the name in the JSON.
    void Play(const char* json) {
        std::vector<std::string> errors;
        auto clip = AnimationClip::FromJson(Json::parse(json), "clip", errors);
        // A failed ASSERT leaves only this function, not the test that called it; the test then
        // goes on and fails on its values.
        ASSERT_TRUE(clip) << (errors.empty() ? "" : errors[0]);
        player->AddClip(clip);
        player->Play(clip->name);
    }

    SceneObject *canvas = nullptr, *panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
    AnimationPlayer* player = nullptr;
};

// Compares channel by channel with a tolerance, as the values come from interpolation.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-3f);
    EXPECT_NEAR(got.g, want.g, 1e-3f);
    EXPECT_NEAR(got.b, want.b, 1e-3f);
    EXPECT_NEAR(got.a, want.a, 1e-3f);
}

TEST_F(UiAnimProperties, ClipDrivesUiPropertiesHalfway) {
    Play(R"({"name": "Show", "length": 1, "tracks": [
        {"property": "anchoredPosition", "keys": [[0, [0, 0]], [1, [200, -100]]]},
        {"property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "Bar", "property": "color", "keys": [[0, "#FF0000FF"], [1, "#0000FF00"]]},
        {"path": "Bar", "property": "fillAmount", "keys": [[0, 1], [1, 0]]},
        {"path": "Label", "property": "textColor", "keys": [[0, "#000000FF"], [1, "#FFFFFFFF"]]}]})");
    // 8 steps of 1/16 s are 0.5 s. A sixteenth is exact in binary, so no rounding adds up.
    Step(8, 1.0 / 16);
    Vec2 p = test::Rt(panel)->anchoredPosition();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, -50, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // Halfway from opaque red to clear blue; alpha is mixed like the other channels.
    ExpectColor(bar->color(), {0.5f, 0, 0.5f, 0.5f});
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4f);
    ExpectColor(label->color(), {0.5f, 0.5f, 0.5f, 1});
}

TEST_F(UiAnimProperties, ColorReachesTextsAndSpritesAndMissingComponentsAreLeftAlone) {
    // "color" on an object with only a Text colours the Text, on a world sprite its colour;
    // "alpha" and "fillAmount" on objects without a group or an image change nothing.
    auto* sprite = world().CreateObject("Sprite", panel)->AddComponent<SpriteRenderer>();
    // The second and last tracks use two equal keys, so the colour to expect does not depend on
    // the time.
    Play(R"({"name": "Tint", "length": 1, "tracks": [
        {"path": "Sprite", "property": "color.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Label", "property": "color", "keys": [[0, "#00FF00FF"], [1, "#00FF00FF"]]},
        {"path": "Label", "property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "Label", "property": "fillAmount", "keys": [[0, 1], [1, 0]]},
        {"path": "Bar", "property": "textColor", "keys": [[0, "#00FF00FF"], [1, "#00FF00FF"]]}]})");
    Step(8, 1.0 / 16);
    // Alpha is still 1: the "alpha" track is for a group, and does not fall back to the text's
    // colour.
    ExpectColor(label->color(), {0, 1, 0, 1});
    // "color.a" drives one channel; the other three keep the sprite's white.
    ExpectColor(sprite->color, {1, 1, 1, 0.5f});
    // "textColor" needs a Text, and must not spill over to Bar's image.
    ExpectColor(bar->color(), Color::White());
    // A track must not add the component it misses either.
    EXPECT_EQ(label->sceneObject()->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(label->sceneObject()->GetComponent<Image>(), nullptr);
    // Nor does Label's "alpha" climb to the group on its parent.
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

} // namespace
