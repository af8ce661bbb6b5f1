#pragma once
// The tutorial a new player gets from the menu's first start: a fixed, timed sequence of
// texts in a speech panel, two one-shot exercises against a weakened boss, and a visit to the
// power-up screen. Its overlay is built from a template when it begins and destroyed, with
// this controller's object, when it ends; only then is it stored as done, so quitting half-way
// starts it again on the next launch.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/enum_traits.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "framework/singleton/scene_singleton.h"

namespace eng {
class AnimationPlayer;
class Button;
class CanvasGroup;
class PointerHooks;
class RectTransform;
class SceneObject;
class Text;
} // namespace eng

enum class TeachStatus : int32_t {
    None = 0,
    Step_1 = 1,
    Step_2 = 2,
    Step_3 = 3,
    Step_4 = 4,
    Step_5 = 5,
    Step_6 = 6,
    Step_7 = 7,
    Step_8 = 8,
    Failure = 9,
};

ENG_REFLECT_ENUM(TeachStatus, {"None", 0}, {"Step_1", 1}, {"Step_2", 2}, {"Step_3", 3}, {"Step_4", 4},
                 {"Step_5", 5}, {"Step_6", 6}, {"Step_7", 7}, {"Step_8", 8}, {"Failure", 9});

class TeachManager : public Zeph::SceneSingleton<TeachManager> {
public:
    using Callback = std::function<void()>;

    static constexpr float _container_next_content_delay = 3.0f;
    static constexpr float _alpha_duration = 0.3f;
    static constexpr float kBossDeathPause = 0.6f;
    static constexpr float kStartPanelDelay = 0.3f;
    static constexpr float kStartTipDelay = 0.5f;
    static constexpr float kLiterallyStep = 0.08f;
    // The overlay's template.
    static constexpr const char* kOverlayPath = "ui/TeachManager";

    // The menu's first start for a new player (MenuUI.TeachingBegan).
    static void BeginFromMenu();

    void TeachingBegan();
    void BossDie();
    void CannonDie();
    void PowerUpUIClose();
    void OnFireButtonDown();
    void OnContinaer2ButtonClick();

    TeachStatus Status() const { return _status; }
    // The overlay while the tutorial runs; null before it began and after it ended.
    eng::SceneObject* Overlay() const { return _teaching.get(); }

    // Timed routines, run on this controller's object. Show and Hide fade over
    // _alpha_duration of engine frame time; Delay waits scaled engine seconds.
    eng::Routine Show(eng::Handle<eng::CanvasGroup> group, Callback callback);
    eng::Routine Hide(eng::Handle<eng::CanvasGroup> group, Callback callback);
    eng::Routine Delay(float d, Callback callback);
    // Types content into the speech text one character (UTF-8 code point) at a time.
    eng::Routine Literally(std::string content, float interval, Callback callback);

    template <class R> static void Reflect(R& r) {
        r.Method("OnFireButtonDown", &TeachManager::OnFireButtonDown);
        r.Method("OnContinaer2ButtonClick", &TeachManager::OnContinaer2ButtonClick);
    }

    eng::Handle<eng::SceneObject> _teaching;
    eng::Handle<eng::RectTransform> _teachingRT;
    eng::Handle<eng::SceneObject> _container;
    eng::Handle<eng::CanvasGroup> _containerCG;
    eng::Handle<eng::AnimationPlayer> _containerAnim;
    eng::Handle<eng::Text> _containerContentText;
    eng::Handle<eng::SceneObject> _dust;
    eng::Handle<eng::SceneObject> _container2;
    eng::Handle<eng::CanvasGroup> _container2CG;
    eng::Handle<eng::CanvasGroup> _container2TipTextCG;
    eng::Handle<eng::Button> _startButton;
    eng::Handle<eng::RectTransform> _targetTextRT;
    eng::Handle<eng::SceneObject> _container3;
    eng::Handle<eng::CanvasGroup> _container3CG;
    eng::Handle<eng::PointerHooks> _fireArea;

protected:
    void OnDestroyed() override;

private:
    bool BuildOverlay();
    void Say(const std::string& key, bool decode = true);
    void Run(eng::Routine routine);
    void AfterDelay(float d, Callback next);

    void Step1_1();
    void Step1_2();
    void Step1_3();
    void Step1_4();
    void Step2_1();
    void Step2_2_1();
    void Step2_2_2();
    void Step2_3();
    void Step3_1();
    void Step3_2();
    void Step4_1();
    void Step4_2();
    void Step4_3();
    void Step5_1();
    void Step5_2();
    void Step5_3();
    void Step6_1();
    void Step6_2_1();
    void Step6_7();
    void Step7_1();
    void Step8_1();

    TeachStatus _status = TeachStatus::None;
    bool _began = false;
    bool _fired = false; // the current exercise's one shot has left the cannon
};
