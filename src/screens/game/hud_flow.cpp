/*
 * Forwards the HUD's start and pause requests to the hook set at that moment. The hook is tested
 * first because calling an empty std::function throws.
 */
#include "screens/game/hud_flow.h"

#include <string>

#include "engine/core/log.h"

namespace {

void HudFlowMissing(const char* what) { eng::Log::Warning(std::string("HudFlow: no handler installed for ") + what); }

} // namespace

void HudFlow::GameStart() {
    if (OnGameStart)
        OnGameStart();
    else
        HudFlowMissing("GameManager.GameStart");
}

void HudFlow::GamePause() {
    if (OnGamePause)
        OnGamePause();
    else
        HudFlowMissing("GameManager.GamePause");
}

void HudFlow::Reset() {
    OnGameStart = nullptr;
    OnGamePause = nullptr;
}
