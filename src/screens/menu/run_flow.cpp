/*
 * Calls the installed function for a phase, or GameSystem's when none is set; the choice is made
 * on each call, so Reset takes effect from the next one.
 */
#include "screens/menu/run_flow.h"

#include "flow/game_system.h"

void RunFlow::GameSetup() { Setup ? Setup() : GameSystem::Setup(); }
void RunFlow::GameClose() { Close ? Close() : GameSystem::Close(); }
void RunFlow::GameContinue() { Continue ? Continue() : GameSystem::Continue(); }
void RunFlow::GameRevive() { Revive ? Revive() : GameSystem::Revive(); }
void RunFlow::GameSettlement(bool isRevive) { Settlement ? Settlement(isRevive) : GameSystem::Settlement(isRevive); }

void RunFlow::Reset() {
    Setup = Close = Continue = Revive = nullptr;
    Settlement = nullptr;
}
