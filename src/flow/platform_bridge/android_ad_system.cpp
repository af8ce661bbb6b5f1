#include "flow/platform_bridge/android_ad_system.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace {
// The engine's host (desktop simulation, pipe, or a test host) unless something else is set.
void CallEngineHost(const std::string& method) { eng::Platform::Host().CallHost(method); }

AndroidAdSystem::HostPlayer& HostPlayerSlot() {
    static AndroidAdSystem::HostPlayer player = CallEngineHost;
    return player;
}
// One line per stretch without a host, not one per haptic pulse.
bool reportedNoHost = false;
} // namespace

void AndroidAdSystem::SetHostPlayer(HostPlayer player) {
    HostPlayerSlot() = std::move(player);
    reportedNoHost = false;
}

void AndroidAdSystem::UseEngineHost() { SetHostPlayer(CallEngineHost); }

void AndroidAdSystem::OnInit() {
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
