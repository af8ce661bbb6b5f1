/*
 * Freezes and resumes one clip through its speed, 0 on press and 1 on release or regained focus,
 * so it continues where it stopped. A missing player or clip is ignored.
 */
#include "screens/gift/ad_button.h"

#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

void AdButton::Awake() { _anim = sceneObject()->GetComponent<eng::AnimationPlayer>(); }

void AdButton::Down() { SetClipSpeed(0); }

void AdButton::Up() { SetClipSpeed(1); }

void AdButton::OnApplicationFocus(bool focused) {
    if (focused) Up();
}

void AdButton::SetClipSpeed(float speed) {
    if (eng::AnimationPlayer* anim = _anim.get())
        if (eng::AnimationState* s = anim->GetState(kClip)) s->speed = speed;
}

ENG_COMPONENT(AdButton);
