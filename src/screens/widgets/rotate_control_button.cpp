/*
 * Pauses a RotateControl by taking it out of the update manager and resumes it by registering it
 * again; without a target, nothing happens.
 */
#include "screens/widgets/rotate_control_button.h"

#include "engine/core/reflection.h"
#include "framework/update/update_manager.h"

void RotateControlButton::Down() {
    if (RotateControl* r = _rotate.get()) Zeph::UpdateManager::UnRegisterUpdatable(r);
}

void RotateControlButton::Up() {
    if (RotateControl* r = _rotate.get()) Zeph::UpdateManager::RegisterUpdatable(r);
}

void RotateControlButton::OnApplicationFocus(bool focused) {
    if (focused) Up();
}

ENG_COMPONENT(RotateControlButton);
