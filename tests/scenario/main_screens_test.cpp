// The real scene "Main" on a tall phone (1080 x 2340): a screen made for the test opens over
// a bright arena and closes again while a toast comes and goes. Each frame checks what the
// player sees (group alpha) and what a finger would reach (the pointer routing), and a few
// frames are written as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/scene_render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "screens/fitting/canvas_control_manager.h"
#include "screens/fitting/screen_control.h"
#include "screens/manager/screen_test_support.h"

ENG_COMPONENT_AS(test::RecordingUI, "RecordingUI");

namespace {

namespace fs = std::filesystem;

eng::RectTransform* Rt(eng::SceneObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

eng::SceneObject* Rect(eng::World& w, eng::SceneObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
    auto* o = w.CreateObject(name, parent, std::make_unique<eng::RectTransform>());
    Rt(o)->SetSizeDelta(size);
    Rt(o)->SetAnchoredPosition(pos);
    return o;
}

eng::Image* Paint(eng::SceneObject* o, eng::Color c, const char* sprite = nullptr, bool raycast = true) {
    auto* img = o->AddComponent<eng::Image>();
    if (sprite) img->SetSprite(std::string(sprite));
    img->SetColor(c);
    img->SetRaycastTarget(raycast);
    return img;
}

class MainScreensScenario : public test::MainSceneFixture {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, 2340);
        MainSceneFixture::SetUp();
        shots = fs::path(std::getenv("RICOCHET_SHOTS") ? std::getenv("RICOCHET_SHOTS")
                                                         : ::testing::TempDir() + "ricochet_main_screens");
        fs::create_directories(shots);
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }

    // A bright arena that counts the presses reaching it.
    void MakeArena(eng::Color color) {
        eng::SceneObject* o = Rect(world(), world().FindObject("GameElement"), "Probe", {0, 0}, {0, 0});
        Rt(o)->Stretch();
        arena = Paint(o, color);
        o->AddComponent<eng::PointerHooks>()->AddDown([this] { ++arenaPresses; });
    }

    // A settings-like overlay: a dimmed backdrop, a rounded panel, a title and one button.
    test::RecordingUI* MakeScreen() {
        test::RecordingUI* ui = AddScreen(UIType::Setting, "pop");
        eng::SceneObject* content = ui->sceneObject()->Find("Content");
        eng::SceneObject* shade = Rect(world(), content, "Shade", {0, 0}, {0, 0});
        Rt(shade)->Stretch();
        Paint(shade, {0.02f, 0.03f, 0.08f, 0.6f});
        eng::SceneObject* panel = content->Find("Panel");
        shade->SetAsFirstSibling(); // behind the panel
        Paint(panel, {0.16f, 0.2f, 0.31f, 1}, "sprites/panel")->type = eng::ImageType::Sliced;
        eng::SceneObject* title = Rect(world(), panel, "Title", {0, 200}, {800, 110});
        auto* t = title->AddComponent<eng::Text>();
        t->SetText("Settings");
        t->SetFontSize(68);
        t->alignment = eng::TextAnchor::MiddleCenter;
        t->SetColor({1, 0.84f, 0.29f, 1});
        t->SetRaycastTarget(false);
        eng::SceneObject* ok = Rect(world(), panel, "Ok", {0, -170}, {440, 150});
        Paint(ok, {0.3f, 0.75f, 0.45f, 1}, "sprites/panel")->type = eng::ImageType::Sliced;
        ok->AddComponent<eng::Button>()->AddListener([this] { ++buttonClicks; });
        eng::SceneObject* label = Rect(world(), ok, "Label", {0, 0}, {440, 150});
        auto* l = label->AddComponent<eng::Text>();
        l->SetText("OK");
        l->SetFontSize(60);
        l->alignment = eng::TextAnchor::MiddleCenter;
        l->SetColor({1, 1, 1, 1});
        l->SetRaycastTarget(false);
        button = ok;
        return ui;
    }

    eng::Vec2 CentreOf(eng::SceneObject* o) {
        eng::Vec3 c[4];
        Rt(o)->GetWorldCorners(c);
        eng::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        return eng::View::Main().WorldToScreen({mid.x, mid.y, 0});
    }
    void Press(eng::Vec2 at) {
        engine->QueuePointer({eng::PointerEvent::Type::Down, at});
        engine->QueuePointer({eng::PointerEvent::Type::Up, at});
    }
    bool Reaches(eng::Vec2 at, eng::SceneObject* target) {
        eng::SceneObject* hit = eng::PointerRouter::Raycast(world(), at);
        return hit && (hit == target || hit->IsDescendantOf(target));
    }
    void Shot(const std::string& name) {
        engine->FindSystem<eng::RenderSystem>()->RequestShot((shots / (name + ".png")).string());
        Step();
        EXPECT_TRUE(fs::exists(shots / (name + ".png"))) << name;
    }

    fs::path shots;
    eng::Image* arena = nullptr;
    eng::SceneObject* button = nullptr;
    int arenaPresses = 0, buttonClicks = 0;
};

TEST_F(MainScreensScenario, ScreenAndToastOverTheArenaFrameByFrame) {
    ASSERT_TRUE(ScreenControl::IsiPhoneX());
    CanvasControl* arenaControl = CanvasControlManager::Instance().FindControl("GameElement");
    ASSERT_NE(arenaControl, nullptr);
    EXPECT_FLOAT_EQ(arenaControl->HeightRatio(), 1.21875f);

    MakeArena({1, 0.84f, 0.29f, 1}); // the brightest arena tint: the hardest for a light text
    test::RecordingUI* screen = MakeScreen();
    Step();
    eng::SceneObject* screenObj = screen->sceneObject();
    const eng::Vec2 okAt = CentreOf(button);

    // Hidden and letting the finger through.
    EXPECT_EQ(eng::CanvasGroup::EffectiveAlpha(button), 0.0f);
    Press(okAt);
    Step(2);
    EXPECT_EQ(arenaPresses, 1);
    EXPECT_EQ(buttonClicks, 0);

    // Opening: blocks the arena at once, takes no clicks, fades in without going back.
    Manager()->OpenUI(UIType::Setting);
    float last = 0;
    int frames = 0;
    bool shotMidway = false;
    while (screen->State() == UIState::Opening && frames < 60) {
        EXPECT_TRUE(Reaches(okAt, screenObj)) << "frame " << frames;
        Press(okAt);
        float a = eng::CanvasGroup::EffectiveAlpha(button);
        EXPECT_GE(a, last) << "frame " << frames;
        last = a;
        if (!shotMidway && a > 0.4f) {
            Shot("1_screen_opening");
            shotMidway = true;
        } else {
            Step();
        }
        ++frames;
    }
    EXPECT_EQ(screen->State(), UIState::Opened);
    EXPECT_GT(frames, 10); // a 0.3 s clip, not a jump
    EXPECT_EQ(arenaPresses, 1);
    EXPECT_EQ(buttonClicks, 0);
    Step();
    EXPECT_EQ(eng::CanvasGroup::EffectiveAlpha(button), 1.0f);
    // Just in, it waits a moment: a tap meant for the arena must not press what came in.
    Press(okAt);
    Step(2);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(arenaPresses, 1);
    StepSeconds(BaseUI::kPressGuard);
    Press(okAt);
    Step(2);
    EXPECT_EQ(buttonClicks, 1);

    // A toast: fades in, stays, never takes the finger.
    PopupManager::Create("No video right now. Please try again later!");
    ASSERT_TRUE(PopupManager::temp);
    eng::SceneObject* toast = PopupManager::temp->sceneObject();
    eng::SceneObject* panel = toast->Find("Background/Panel");
    Step();
    const eng::Vec2 toastAt = CentreOf(panel);
    last = 0;
    for (int f = 0; f < 18; ++f) { // 0.3 s of entrance
        float a = eng::CanvasGroup::EffectiveAlpha(panel);
        EXPECT_GE(a, last - 1e-4f) << "frame " << f;
        last = a;
        EXPECT_FALSE(Reaches(toastAt, toast)) << "frame " << f;
        Step();
    }
    EXPECT_EQ(eng::CanvasGroup::EffectiveAlpha(panel), 1.0f);
    Shot("2_toast_over_screen");

    // Close the screen under the toast; the arena takes the finger again, through the toast.
    Manager()->CloseUI(UIType::Setting);
    EXPECT_FALSE(Reaches(okAt, screenObj));
    Press(okAt);
    Step(2);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(arenaPresses, 2);
    StepSeconds(0.3);
    EXPECT_EQ(screen->State(), UIState::Closed);
    EXPECT_EQ(eng::CanvasGroup::EffectiveAlpha(button), 0.0f);
    Press(toastAt);
    Step(2);
    EXPECT_EQ(arenaPresses, 3);
    Shot("3_toast_over_arena");

    // Two seconds of unscaled time after it was raised it hides, fading out, then it is gone.
    eng::Handle<eng::SceneObject> alive(toast);
    int hideFrames = 0;
    bool shotHiding = false;
    last = 1;
    while (alive && hideFrames < 120) {
        float a = eng::CanvasGroup::EffectiveAlpha(panel);
        EXPECT_LE(a, last + 1e-4f);
        last = a;
        if (!shotHiding && a < 0.6f && a > 0.2f) {
            Shot("4_toast_hiding");
            shotHiding = true;
        } else {
            Step();
        }
        ++hideFrames;
    }
    EXPECT_FALSE(alive);
    EXPECT_TRUE(shotHiding);
    EXPECT_GT(hideFrames, 60); // it stayed for the rest of its two seconds
    Press(toastAt);
    Step(2);
    EXPECT_EQ(arenaPresses, 4);
}

} // namespace
