/*
 * Passes host calls by method name to a replaceable player held in one static slot, and drops them
 * while the slot is empty.
 */
#include "flow/android_ad_system.h"

#include "engine/core/log.h"

namespace {
AndroidAdSystem::HostPlayer& HostPlayerSlot() {
    static AndroidAdSystem::HostPlayer player;
    return player;
}
// One line per stretch without a host, not one per haptic pulse.
bool reportedNoHost = false;
} // namespace

void AndroidAdSystem::SetHostPlayer(HostPlayer player) {
    HostPlayerSlot() = std::move(player);
    reportedNoHost = false;
}

void AndroidAdSystem::OnInit() {
    // jc points at the slot itself, so a player set after OnInit already serves the next call.
    jc = &HostPlayerSlot();
    jo = [this](const std::string& method) {
        if (*jc) {
            (*jc)(method);
        } else if (!reportedNoHost) {
            reportedNoHost = true;
            eng::Log::Info("No host activity attached; host calls such as '" + method + "' are dropped");
        }
    };
}

void AndroidAdSystem::CallHost(const std::string& funcName) { jo(funcName); }
