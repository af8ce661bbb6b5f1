#pragma once
// Base of every full screen. A screen is placed once in the scene and never deactivated or
// destroyed: it is shown and hidden by its group alpha and by whether it takes the pointer.
// Its "open" and "close" clips drive the transitions; their events call the four handlers
// (first and last frame of each clip). A screen without an animation player drives its
// transitions in code and calls the handlers itself.
//
//   Ready/Closed --Open--> Opening --"open" ends--> Opened --Close--> Closing --"close" ends--> Closed
//
// Open is taken only in Ready or Closed and Close only in Opened; anything else is ignored,
// callbacks included. CloseForce closes from any state.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "screens/manager/ui_type.h"

namespace eng {
class AnimationPlayer;
class CanvasGroup;
class RectTransform;
class SceneObject;
} // namespace eng

class BaseUI : public eng::Component {
public:
    static constexpr const char* kOpenClip = "open";
    static constexpr const char* kCloseClip = "close";
    // Unscaled seconds a control that has come in under the player's finger waits before it
    // takes a press: fast taps meant for what was there before must not press it.
    static constexpr double kPressGuard = 0.5;

    UIState State() const { return _state; }

    eng::SceneObject* CacheGO();
    eng::RectTransform* CacheTF();
    // The group alpha on the screen's object (added, with an error line, when the template
    // has none: the screen must still hide).
    eng::CanvasGroup* Group();
    // Null for a screen that drives its transitions in code.
    eng::AnimationPlayer* AnimComp();

    virtual UIType GetUIType() const = 0;

    void Open(std::function<void()> opened = {}, const UIArgs& args = {});
    void Close(std::function<void()> closed = {});
    void CloseForce(std::function<void()> closed = {});
    void SetInteraction(bool interaction, bool block = true);

    // Called by the clips' events.
    void OnOpenAnimationStartHandler();
    void OnOpenAnimationFinishedHandler();
    void OnCloseAnimationStartHandler();
    void OnCloseAnimationFinishedHandler();

    void Awake() final;
    void Start() final;

    // Screens list these through their own Reflect (BaseUI::Reflect(r) first).
    template <class R> static void Reflect(R& r) {
        r.Method("OnOpenAnimationStartHandler", &BaseUI::OnOpenAnimationStartHandler);
        r.Method("OnOpenAnimationFinishedHandler", &BaseUI::OnOpenAnimationFinishedHandler);
        r.Method("OnCloseAnimationStartHandler", &BaseUI::OnCloseAnimationStartHandler);
        r.Method("OnCloseAnimationFinishedHandler", &BaseUI::OnCloseAnimationFinishedHandler);
    }

protected:
    void SetState(UIState state) { _state = state; }

    virtual void OnAwake() {}
    virtual void OnStart() {}
    // On a tall screen, when the screen is created: move top-edge widgets below the notch.
    virtual void iPhoneX() {}
    virtual void OnOpen(const UIArgs& args) {}
    virtual void OnOpend() {}
    // May set up the "close" clip (to play it backwards, say) before it starts.
    virtual void OnClose() {}
    // For an OnClose whose "close" is its "open" in reverse: the clip runs from its end
    // back to its start.
    void PlayCloseBackwards();
    virtual void OnClosed() {}
    // How long the screen's controls wait for presses once it has opened; a screen whose
    // controls are pressed at once (the HUD's fire area) says 0 and guards its own panels.
    virtual double PressGuard() const { return kPressGuard; }

private:
    void BeginClose(std::function<void()> closed);
    // Plays the clip; a missing clip is reported and the transition finishes at once, so a
    // bad template cannot leave the screen half open.
    void PlayTransition(const char* clip, void (BaseUI::*start)(), void (BaseUI::*finished)());

    UIState _state = UIState::None;
    eng::Handle<eng::SceneObject> _cacheGO;
    eng::Handle<eng::RectTransform> _cacheTF;
    eng::Handle<eng::CanvasGroup> _group;
    eng::Handle<eng::AnimationPlayer> _animComp;
    bool _animLooked = false;
    std::function<void()> _opened;
    std::function<void()> _closed;
};
