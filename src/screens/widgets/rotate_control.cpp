/*
 * Turns a list of transforms a little on each update, and ties registration with the update
 * manager to the component's life.
 */
#include "screens/widgets/rotate_control.h"

#include "engine/core/reflection.h"
#include "framework/update/update_manager.h"

void RotateControl::Awake() {
    if (_auto) Run();
}

void RotateControl::OnDestroy() { Stop(); }

void RotateControl::Run() { Zeph::UpdateManager::RegisterUpdatable(this); }

void RotateControl::Stop() { Zeph::UpdateManager::UnRegisterUpdatable(this); }

void RotateControl::UpdateMe() {
    const float dt = TimeManager::GetDeltaTime(_timeType);
    for (const RotateObject& o : _rotateObjs) {
        eng::Transform* t = o.Target.get();
        if (!t) continue;
        // The step scales with the clock: 90 degrees a second over 0.02 s adds 1.8 degrees.
        t->SetLocalRotation(t->localRotation() * eng::Quat::AngleZ(o.RotateSpeed * dt));
    }
}

ENG_COMPONENT(RotateControl);
