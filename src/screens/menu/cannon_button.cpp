/*
 * Holds and resumes the pulse by setting the speed of that one clip's state to 0 or 1; a missing
 * player or clip is skipped.
 */
#include "screens/menu/cannon_button.h"

#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"

void CannonButton::SetPulseSpeed(float speed) {
    if (eng::AnimationPlayer* a = _anim.get())
        if (eng::AnimationState* s = a->GetState(kPulseClip)) s->speed = speed;
}

void CannonButton::Down() { SetPulseSpeed(0); }
void CannonButton::Up() { SetPulseSpeed(1); }

void CannonButton::OnApplicationFocus(bool focused) {
    if (focused) Up();
}

ENG_COMPONENT(CannonButton);
