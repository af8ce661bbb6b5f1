#pragma once
// A toast: a short message that shows for a fixed time of unscaled time (so it still times
// out while the game is paused), plays "hide" and destroys itself at the end of that clip.
// Its entrance is the template's default clip.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/update/updatable.h"

namespace eng {
class AnimationPlayer;
class RectTransform;
class Text;
} // namespace eng

class PopupUI : public eng::Component, public Zeph::IUpdatable {
public:
    static constexpr const char* kHideClip = "hide";

    void Init(const std::string& content, float duration);
    void PlayHide();
    void UpdateMe() override;
    // Last frame of "hide".
    void HideAnimationFinishedHandler();

    float Elapsed() const { return _t; }
    float Duration() const { return _duration; }
    bool Hiding() const { return _hiding; }
    const std::string& Content() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_content", &PopupUI::_content);
        r.Field("_background", &PopupUI::_background);
        r.Method("HideAnimationFinishedHandler", &PopupUI::HideAnimationFinishedHandler);
    }

private:
    eng::Handle<eng::Text> _content;
    eng::Handle<eng::RectTransform> _background;
    eng::Handle<eng::AnimationPlayer> _anim;
    float _t = 0;
    float _duration = 0;
    bool _hiding = false;
};
