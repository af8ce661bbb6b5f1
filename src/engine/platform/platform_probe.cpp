/*
 * Sends one "AdInit" call to the host from Start, then passes each reflected handler's message
 * through Heard as readable text.
 */
#include "engine/platform/platform_probe.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"

namespace eng {

ENG_COMPONENT(PlatformProbe);

void PlatformProbe::Start() { Platform::Host().CallHost("AdInit"); }

// Each message overwrites the one before, so lastAnswer() is empty until the first; AdCached with
// "x" leaves "AdCached(x)".
void PlatformProbe::Heard(const std::string& what) {
    lastAnswer_ = what;
    Log::Info("Platform probe: " + what);
}

void PlatformProbe::AdCached(const std::string& arg) { Heard("AdCached(" + arg + ")"); }
void PlatformProbe::RewardVideoCallback(const std::string& arg) { Heard("RewardVideoCallback(" + arg + ")"); }
void PlatformProbe::Products(const std::string& arg) { Heard("Products(" + arg + ")"); }
void PlatformProbe::Transaction(const std::string& arg) { Heard("Transaction(" + arg + ")"); }
void PlatformProbe::HideLoading() { Heard("HideLoading()"); }

} // namespace eng
