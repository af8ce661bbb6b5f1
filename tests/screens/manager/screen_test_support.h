#pragma once
// The real scene "Main" with every engine module, test screens placed on its screens' canvas
// and registered with its UIManager, and the scene's singletons reset around each test.
#include <algorithm>
#include <string>
#include <vector>

#include "animation/simple_animator.h"
#include "arena/arena_test_support.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_player.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/conductor/game_manager.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/config.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "framework/audio/audio_manager.h"
#include "framework/message/message_center.h"
#include "framework/update/update_manager.h"
#include "screens/manager/base_ui.h"
#include "screens/manager/popup_manager.h"
#include "screens/manager/ui_manager.h"
#include "support/engine_fixture.h"

namespace test {

// A screen that records what happened to it, in order.
class RecordingUI : public BaseUI {
public:
    UIType type = UIType::Menu;
    std::vector<std::string>* events = nullptr;
    std::vector<std::string> args;

    bool movedBelowNotch = false;

    UIType GetUIType() const override { return type; }

protected:
    void iPhoneX() override { movedBelowNotch = true; }
    void OnOpen(const UIArgs& a) override {
        for (auto& x : a) args.push_back(x.AsString());
        Note("OnOpen");
    }
    void OnOpend() override { Note("OnOpend"); }
    void OnClose() override { Note("OnClose"); }
    void OnClosed() override { Note("OnClosed"); }

public:
    void Note(const std::string& what) {
        if (events) events->push_back(eng::EnumName(type) + "." + what);
    }
};

inline void ResetSceneSingletons() {
    // The world's teardown runs no hooks, so its components' subscriptions would outlive them.
    Zeph::MessageCenter::Instance().RemoveAllListener();
    UIManager::ResetForTesting();
    PopupManager::ResetForTesting();
    Zeph::SceneSingleton<Config>::ResetForTesting();
    Zeph::SceneSingleton<ExternalManager>::ResetForTesting();
    ExternalManager::ResetForTesting();
    // A test that loads a scene again destroys the old scene's manager, which shuts the type
    // down for the rest of the process.
    Zeph::SceneSingleton<GameManager>::ResetForTesting();
    Zeph::SceneSingleton<ResManager>::ResetForTesting();
    Zeph::SceneSingleton<SimpleAnimator>::ResetForTesting();
    Zeph::UpdateManager::ResetForTesting();
    Zeph::AudioManager::ResetForTesting();
    ResetArenaSingletons();
}

class MainSceneFixture : public EngineFixture {
protected:
    MainSceneFixture() { withModules = true; }
    void SetUp() override {
        ResetSceneSingletons();
        GameTool::SetTimeScale(1);
        EngineFixture::SetUp();
        BeforeScene();
        // Screens are tested on their own: the run's start-up (which opens the game screen
        // once the boss is shown) is left out.
        eng::Json scene;
        std::string file;
        ASSERT_TRUE(eng::SceneLoader::ReadSceneFile("Main", scene, file));
        auto& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end();)
            it = it->value("name", "") == "GameLogic" ? objects.erase(it) : it + 1;
        EditScene(scene);
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, file));
        Step();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetSceneSingletons();
        GameTool::SetTimeScale(1);
    }

    // Services the scene's start-up should find (it initialises purchases, for one).
    virtual void BeforeScene() {}
    // Changes to the scene as read, before it is built (a broken template, say).
    virtual void EditScene(eng::Json& scene) {}
    // A screen on the screens' canvas laid out as the shipped clips expect (visuals under
    // "Content", the pop-up box "Content/Panel"), with the clips of one style ("pop", "fade",
    // "slide"; "" for none: a code-driven screen).
    RecordingUI* AddScreen(UIType type, const std::string& style = "pop") {
        eng::SceneObject* canvas = world().FindObject("UI");
        auto* o = world().CreateObject(eng::EnumName(type), canvas, std::make_unique<eng::RectTransform>());
        static_cast<eng::RectTransform*>(o->transform())->Stretch();
        o->AddComponent<eng::CanvasGroup>();
        auto* content = world().CreateObject("Content", o, std::make_unique<eng::RectTransform>());
        static_cast<eng::RectTransform*>(content->transform())->Stretch();
        content->AddComponent<eng::CanvasGroup>()->alpha = 0;
        auto* panel = world().CreateObject("Panel", content, std::make_unique<eng::RectTransform>());
        static_cast<eng::RectTransform*>(panel->transform())->SetSizeDelta({880, 640});
        if (!style.empty()) {
            auto* anim = o->AddComponent<eng::AnimationPlayer>();
            anim->AddClip(eng::Resources::Load<eng::AnimationClip>("clips/screens/" + style + "_open"));
            anim->AddClip(eng::Resources::Load<eng::AnimationClip>("clips/screens/" + style + "_close"));
        }
        auto* ui = o->AddComponent<RecordingUI>();
        ui->type = type;
        ui->events = &events;
        // Stands in for the scene's own screen of that type.
        std::erase_if(UIManager::Instance()->_uis,
                      [type](const eng::Handle<BaseUI>& h) { return h && h->GetUIType() == type; });
        UIManager::Instance()->_uis.emplace_back(ui);
        return ui;
    }

    UIManager* Manager() { return UIManager::Instance(); }
    // Long enough for any shipped open or close clip to end.
    void Settle() { StepSeconds(0.5); }

    std::vector<std::string> events;
};

// The scene built on a 1080-wide phone of the test's parameter height.
class PhoneSceneFixture : public MainSceneFixture, public ::testing::WithParamInterface<int> {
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

// The world-space bounds of a UI rectangle (rotated ones included).
struct WorldBox {
    float left, bottom, right, top;
    bool Overlaps(const WorldBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

inline WorldBox WorldBoxOf(eng::SceneObject* o) {
    eng::Vec3 c[4];
    static_cast<eng::RectTransform*>(o->transform())->GetWorldCorners(c);
    WorldBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const eng::Vec3& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// Where a text's words are drawn: its measured size placed in its rectangle by its alignment,
// spilling past the rectangle when the words are wider.
inline WorldBox InkBoxOf(eng::Text* text) {
    auto* rt = static_cast<eng::RectTransform*>(text->sceneObject()->transform());
    const WorldBox box = WorldBoxOf(text->sceneObject());
    const eng::Vec2 size = rt->size();
    if (size.x <= 0 || size.y <= 0) return box;
    const float kx = (box.right - box.left) / size.x, ky = (box.top - box.bottom) / size.y;
    const eng::Vec2 ink = text->preferredSize();
    const float left = box.left + (size.x - ink.x) * kx * eng::AnchorX(text->alignment);
    const float top = box.top - (size.y - ink.y) * ky * eng::AnchorY(text->alignment);
    return {left, top - ink.y * ky, left + ink.x * kx, top};
}

} // namespace test
