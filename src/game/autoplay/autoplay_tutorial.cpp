/*
 * Decides where the built-in player presses during the tutorial. Each call to Look reads the
 * tutorial's step, picks that step's control if it can be pressed, and returns its screen centre
 * only after the control has been in view long enough. The step and the time in view are kept
 * between calls, so Look has to be called repeatedly with the elapsed time.
 */
#include "game/autoplay/autoplay_tutorial.h"

#include "arena/enemy_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/rect_transform.h"
#include "framework/helpers/engine_bridge.h"
#include "game/autoplay/autoplayer.h"
#include "screens/manager/ui_manager.h"
#include "screens/tutorial/teach_manager.h"

namespace {

// The screen pixel at the centre of a shown part of the overlay.
std::optional<eng::Vec2> TutorialCentre(eng::SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    // Near-full opacity is required, so a panel still fading in at 0.9 gives no target and its
    // reading time has not begun.
    if (eng::CanvasGroup::EffectiveAlpha(object) < 0.99f || !eng::CanvasGroup::BlocksRaycasts(object))
        return std::nullopt;
    auto* rect = dynamic_cast<eng::RectTransform*>(object->transform());
    if (!rect) return std::nullopt;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    eng::Vec3 screen = Zeph::Helpers::EngineBridge::WorldToScreen((corners[0] + corners[2]) * 0.5f);
    return eng::Vec2{screen.x, screen.y};
}

bool TutorialBound(const std::vector<eng::MethodBinding>& bindings, const char* method) {
    for (const auto& b : bindings)
        if (b.method == method) return true;
    return false;
}

// The power-up screen's own close control (other screens have one of the same name).
std::optional<eng::Vec2> TutorialExit(eng::SceneObject* screen) {
    // Searches depth first. The first enabled control bound to the handler settles the answer,
    // even an empty one if it is not fully shown yet.
    for (eng::SceneObject* child : screen->children()) {
        if (auto* button = child->GetComponent<eng::Button>();
            button && button->enabled() && TutorialBound(button->onClick, "OnExitButtonClick"))
            return TutorialCentre(child);
        if (auto* hooks = child->GetComponent<eng::PointerHooks>();
            hooks && hooks->enabled() && TutorialBound(hooks->onPointerClick, "OnExitButtonClick"))
            return TutorialCentre(child);
        if (auto found = TutorialExit(child)) return found;
    }
    return std::nullopt;
}

// A player reads a panel before pressing; in the exercise with enemies, waits for the barrel
// to line up with one, but not for ever.
constexpr float kTutorialReadTime = 0.6f;
constexpr float kTutorialAimPatience = 2.5f;

} // namespace

bool AutoplayTutorial::Running() {
    TeachManager* teach = TeachManager::InstanceIfCreated();
    return teach && teach->Overlay();
}

std::optional<eng::Vec2> AutoplayTutorial::Look(float dt) {
    TeachManager* teach = TeachManager::InstanceIfCreated();
    eng::SceneObject* overlay = teach ? teach->Overlay() : nullptr;
    if (!overlay) return std::nullopt;
    // A new step starts its own reading time; time spent on the previous panel must not count.
    if (teach->Status() != _status) {
        _status = teach->Status();
        _shownFor = 0;
    }
    std::optional<eng::Vec2> target;
    bool aim = false;
    switch (_status) {
    case TeachStatus::Step_2:
        if (eng::Button* start = teach->_startButton.get(); start && start->IsInteractable())
            target = TutorialCentre(overlay->Find("Container_2/Start"));
        break;
    case TeachStatus::Step_3:
    case TeachStatus::Step_5:
        target = TutorialCentre(overlay->Find("Container_3/FireArea"));
        // Alignment matters only while enemies exist; with none, the fire area is pressed after
        // the reading time alone.
        if (EnemyManager* enemies = EnemyManager::Instance()) aim = enemies->Count() > 0;
        break;
    case TeachStatus::Step_7:
        // The power-up screen, opened for a look: leave it by its close control.
        if (UIManager* ui = UIManager::Instance())
            if (BaseUI* powerUp = ui->GetUI(UIType::PowerUp); powerUp && powerUp->State() == UIState::Opened)
                target = TutorialExit(powerUp->sceneObject());
        break;
    default: break;
    }
    // Losing the target restarts the count, so the time in view is always unbroken.
    if (!target) {
        _shownFor = 0;
        return std::nullopt;
    }
    _shownFor += dt;
    if (_shownFor < kTutorialReadTime) return std::nullopt;
    // With enemies present, a press can come from 0.6 s on if the barrel lines up, and comes at
    // 2.5 s regardless.
    if (aim && !Autoplayer::AimingAtEnemy() && _shownFor < kTutorialAimPatience) return std::nullopt;
    // Starting over spaces out repeated presses within one step, such as several shots.
    _shownFor = 0;
    return target;
}
