/*
 * Stops and restarts the rays and the idle animation together, skipping whichever handle is empty;
 * regained focus runs the same release as Up, whether or not a press was held.
 */
#include "screens/menu/menu_power_up_button.h"

#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"
#include "screens/widgets/rotate_control.h"

void MenuPowerUpButton::Down() {
    if (RotateControl* r = _rotate.get()) r->Stop();
    if (eng::AnimationPlayer* a = _animation.get()) a->SetSpeed(0);
}

void MenuPowerUpButton::Up() {
    if (RotateControl* r = _rotate.get()) r->Run();
    if (eng::AnimationPlayer* a = _animation.get()) a->SetSpeed(1);
}

void MenuPowerUpButton::OnApplicationFocus(bool focused) {
    if (focused) Up();
}

ENG_COMPONENT(MenuPowerUpButton);
