/*
 * Keeps a session copy of the haptic switch and passes a pulse to the host only while it is on.
 */
#include "flow/platform_bridge/external_manager.h"

#include "engine/core/reflection.h"
#include "flow/platform_bridge/android_ad_system.h"
#include "flow/platform_bridge/host_protocol.h"
#include "flow/player_data/data_system.h"

ENG_COMPONENT(ExternalManager);

// Needs DataSystem::Load to have run, or the copy is just false.
void ExternalManager::OnStart() { _hapticSwitch = DataSystem::HapticSwitch(); }

void ExternalManager::SetHapticSwitch(bool value) {
    _hapticSwitch = value;
    DataSystem::SetHapticSwitch(value);
}

void ExternalManager::HapticFeedback() {
    if (_hapticSwitch) AndroidAdSystem::Instance().CallHost(HostMethod::hapticFeedback);
}
