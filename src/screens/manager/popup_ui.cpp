/*
 * Runs a toast from its text and duration to its destruction. Init sets both and joins the update
 * list; UpdateMe adds up unscaled time until PlayHide leaves that list and starts the hide clip,
 * which ends in HideAnimationFinishedHandler destroying the object. Alongside, enabling and
 * disabling keep the manager's list of toasts current.
 */
#include "screens/manager/popup_ui.h"

#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/value_define.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"
#include "screens/fitting/screen_control.h"
#include "screens/manager/popup_manager.h"

void PopupUI::Awake() {
    _anim = sceneObject()->GetComponent<eng::AnimationPlayer>();
    if (ScreenControl::IsiPhoneX() && _background) {
        eng::Vec2 p = _background->anchoredPosition();
        _background->SetAnchoredPosition({p.x, p.y - ValueDefine::iPhoneXOffsetTop});
    }
}

void PopupUI::OnEnable() {
    if (PopupManager* m = PopupManager::Instance()) m->Register(this);
}

void PopupUI::OnDisable() {
    if (PopupManager* m = PopupManager::InstanceIfCreated()) m->UnRegister(this);
}

void PopupUI::OnDestroy() { Zeph::UpdateManager::UnRegisterUpdatable(this); }

const std::string& PopupUI::Content() const {
    // The result is a reference, so the empty fallback is static and outlives the call.
    static const std::string none;
    return _content ? _content->text() : none;
}

void PopupUI::Init(const std::string& content, float duration) {
    _duration = duration;
    if (_content) _content->SetText(content);
    Zeph::UpdateManager::RegisterUpdatable(this);
}

void PopupUI::UpdateMe() {
    _t += TimeManager::UnscaleDeltaTime();
    // With a duration of 2, frames of 0.5 reach it on the fourth call.
    if (_t >= _duration) PlayHide();
}

void PopupUI::PlayHide() {
    // Leaving the update list comes before the _hiding check, so a repeated call still stops the
    // timer but does not restart the clip.
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    if (_hiding) return;
    _hiding = true;
    if (_anim && _anim->GetState(kHideClip)) {
        _anim->Play(kHideClip);
        return;
    }
    // Without the clip the toast would stay for good.
    eng::Log::Error("Toast '" + sceneObject()->Path() + "' has no 'hide' clip; it goes at once");
    HideAnimationFinishedHandler();
}

void PopupUI::HideAnimationFinishedHandler() {
    if (PopupManager* m = PopupManager::InstanceIfCreated()) m->UnRegister(this);
    eng::Destroy(sceneObject());
}

ENG_COMPONENT(PopupUI);
