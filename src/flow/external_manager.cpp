/*
 * Keeps a session copy of the haptic switch and calls the host only while it is on.
 */
#include "flow/external_manager.h"

#include "engine/core/reflection.h"
#include "flow/android_ad_system.h"
#include "flow/data_system.h"
#include "flow/host_protocol.h"

ENG_COMPONENT(ExternalManager);

// DataSystem::Load must have run by now, or this copies the initial false.
void ExternalManager::OnStart() { _hapticSwitch = DataSystem::HapticSwitch(); }

void ExternalManager::SetHapticSwitch(bool value) {
    _hapticSwitch = value;
    DataSystem::SetHapticSwitch(value);
}

void ExternalManager::HapticFeedback() {
    if (_hapticSwitch) AndroidAdSystem::Instance().CallHost(HostMethod::hapticFeedback);
}
