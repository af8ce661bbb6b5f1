#pragma once
// The full-screen "coins received" page, shown for a gift and for the HUD's reward video: an
// opening clip, the amount counting up with coin sounds, light sparks rising every so often,
// line sweeps, and a tap to close once the opening has ended. While it is up (InShow) the
// other screens' coin counters hold still.
//
//   hidden --Show--> shown (tap ignored) --opening ends--> shown (tap closes)
//          <--closing clip ends--
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "framework/singleton/scene_singleton.h"

namespace eng {
class AnimationPlayer;
class Button;
class CanvasGroup;
class SceneObject;
class Text;
class Transform;
} // namespace eng

class GetCoinPage : public Zeph::SceneSingleton<GetCoinPage> {
public:
    static constexpr const char* kExitClip = "get_coin_animation_exit";
    static constexpr float kLightBurstEvery = 1.5f; // seconds between bursts of sparks
    static constexpr float kLightStep = 0.1f;       // seconds between the sparks of a burst

    // True from Show until the closing clip has ended.
    inline static bool InShow = false;

    // Shows the page of the scene with this amount; logged when the scene has none.
    static void ShowPage(int32_t value);

    void Show(int32_t value);
    void Hide();
    void OnTap() { Hide(); }

    // Clip events.
    void OnCoinAnimationStartFrame();
    void OnShowAnimationFinished();
    void OnHideAnimationFinished();

    void CreateRandomLight();
    void RemoveLight(eng::SceneObject* light);
    void ClearLightAll();
    eng::Routine WaitForFrame(std::function<void()> callback);

    int32_t Value() const { return _value; }
    const std::vector<eng::Handle<eng::SceneObject>>& Lights() const { return _lights; }

    // Called once when the page has finished closing, then emptied.
    std::vector<std::function<void()>> exitHandler;

    void Update() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_animations", &GetCoinPage::_animations);
        r.Field("_button", &GetCoinPage::_button);
        r.Field("_parent", &GetCoinPage::_parent);
        r.Field("_lightTemplate", &GetCoinPage::_lightTemplate);
        r.Field("_valueText", &GetCoinPage::_valueText);
        r.Field("_anim", &GetCoinPage::_anim);
        r.Field("_group", &GetCoinPage::_group);
        r.Method("OnTap", &GetCoinPage::OnTap);
        r.Method("OnCoinAnimationStartFrame", &GetCoinPage::OnCoinAnimationStartFrame);
        r.Method("OnShowAnimationFinished", &GetCoinPage::OnShowAnimationFinished);
        r.Method("OnHideAnimationFinished", &GetCoinPage::OnHideAnimationFinished);
    }

protected:
    void OnAwake() override;
    void OnDestroyed() override;

private:
    eng::Routine CreateLight(float delay);

    std::vector<eng::Handle<eng::AnimationPlayer>> _animations;
    eng::Handle<eng::Button> _button;
    eng::Handle<eng::Transform> _parent;
    eng::TemplateRef _lightTemplate;
    eng::Handle<eng::Text> _valueText;
    eng::Handle<eng::AnimationPlayer> _anim;
    eng::Handle<eng::CanvasGroup> _group;
    float _t = 0;
    std::vector<eng::Handle<eng::SceneObject>> _lights;
    int32_t _value = 0;
    eng::RoutineHandle _count;
};
