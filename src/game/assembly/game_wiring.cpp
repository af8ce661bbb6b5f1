/*
 * Gives each port below a function that reaches the object answering it, so lower floors can call
 * upward without knowing it. Targets reached through a lookup are sought anew at every call, so
 * the wiring can be made before any scene exists and follows whichever manager is there later.
 * When a lookup finds nothing, the call ends in a warning, a run-state transition, or a value that
 * stands for "cannot buy". ConnectGame runs the three groups and then sets the overlay's word
 * lookup.
 */
#include "game/assembly/game_wiring.h"

#include <cstdint>
#include <limits>
#include <string>

#include "arena/arena_flow.h"
#include "arena/cannon_manager.h"
#include "engine/core/log.h"
#include "engine/platform/overlay.h"
#include "flow/conductor/game_manager.h"
#include "flow/player_data/cannon_price_list.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "framework/localization/localization_manager.h"
#include "framework/wiring/toasts.h"
#include "screens/game/game_ui.h"
#include "screens/game/hud_flow.h"
#include "screens/gift/get_coin_page.h"
#include "screens/manager/popup_manager.h"
#include "screens/menu/menu_ui.h"
#include "screens/menu/run_flow.h"
#include "screens/powerup/power_up_ui.h"
#include "screens/settlement/settlement_ui.h"
#include "screens/tutorial/teach_manager.h"

namespace {

// These three tests serve only as a port's 'reachable' answer. Calling a port checks just that it
// is connected, so every handler below must still test its own lookup for null.
bool HasGameManager() { return GameManager::FindInstance() != nullptr; }
bool HasTutorial() { return TeachManager::FindInstance() != nullptr; }
bool HasCannons() { return CannonManager::FindInstance() != nullptr; }

// The run's phases go to the game manager; without one (a scene that has none) the screens'
// requests still run the run state's transition of the same name.
template <auto Op, class Fallback> auto ToGameManager(const char* what, Fallback fallback) {
    // Only the label and the fallback are stored; the manager is never captured, since a kept
    // pointer could outlive its scene. 'what' is held as a bare pointer, so pass a string literal.
    return [what, fallback](auto... args) {
        if (GameManager* gm = GameManager::FindInstance()) {
            (gm->*Op)(args...);
            // Leaving here keeps the fallback for the case without a manager; otherwise both would
            // handle the same request.
            return;
        }
        eng::Log::Warning(std::string("GameManager: none in the scene for ") + what);
        fallback(args...);
    };
}

// Tutorial events outside a tutorial are logged and dropped.
template <void (TeachManager::*Op)()> auto ToTutorial(const char* what) {
    return [what] {
        if (TeachManager* t = TeachManager::FindInstance())
            (t->*Op)();
        else
            eng::Log::Warning(std::string("TeachManager: no tutorial is running for ") + what);
    };
}

void ConnectArena() {
    // The fallback takes a GameEndState only because it receives the same arguments as the
    // manager's method. Its body is empty, so without a manager the call leaves just the warning.
    ArenaFlow::OnGameEnd.Connect(ToGameManager<&GameManager::GameEnd>("GameEnd", [](GameEndState) {}),
                                 HasGameManager);
    ArenaFlow::OnNextLevel.Connect(ToGameManager<&GameManager::NextLevel>("NextLevel", [] {}),
                                   HasGameManager);
    ArenaFlow::OnHudGameEnd.Connect(
        [] {
            if (GameUI* hud = GameUI::Instance())
                hud->GameEnd();
            else
                eng::Log::Warning("GameUI: no game screen in the scene for the boss's death");
        },
        [] { return GameUI::Instance() != nullptr; });
    ArenaFlow::OnTeachBossDie.Connect(ToTutorial<&TeachManager::BossDie>("BossDie"), HasTutorial);
    ArenaFlow::OnTeachCannonDie.Connect(ToTutorial<&TeachManager::CannonDie>("CannonDie"), HasTutorial);
}

void ConnectRunState() {
    // No reach test is given, so this port counts as reachable as soon as it is connected.
    GameSystem::OpenSettlementScreen.Connect(&SettlementUI::OpenForRun);
    GiftSystem::ShowCoinPage.Connect(&GetCoinPage::ShowPage,
                                     [] { return GetCoinPage::InstanceIfCreated() != nullptr; });
    CannonPriceList::PowerUpCost.Connect(
        [](CannonType type, CannonPowerUpType kind) {
            const CannonManager* cannons = CannonManager::FindInstance();
            // Without a cannon manager the cost is 2147483647, which any smaller coin balance
            // fails to meet. Compare with it, but do not add to it: one more would overflow
            // int32_t.
            return cannons ? cannons->GetPowerUpCost(type, kind) : std::numeric_limits<int32_t>::max();
        },
        HasCannons);
    CannonPriceList::UnlockCost.Connect(
        [](CannonType type) {
            const CannonManager* cannons = CannonManager::FindInstance();
            return cannons ? cannons->GetUnlcokCost(type) : std::numeric_limits<int32_t>::max();
        },
        HasCannons);
    CannonPriceList::IsMaxLevel.Connect(
        [](CannonType type, CannonPowerUpType kind) {
            const CannonManager* cannons = CannonManager::FindInstance();
            // Without a manager this answers false, "not at the limit", so it is the huge cost
            // above that keeps the upgrade out of reach.
            return cannons && cannons->IsMaxLevel(type, kind);
        },
        HasCannons);
}

void ConnectScreens() {
    HudFlow::OnGameStart.Connect(ToGameManager<&GameManager::GameStart>("GameStart", [] {}),
                                 HasGameManager);
    HudFlow::OnGamePause.Connect(ToGameManager<&GameManager::GamePause>("GamePause", [] {}),
                                 HasGameManager);
    // Unlike GameStart and GamePause, these five requests have a fallback that does something: the
    // run state still moves on in a scene without a manager.
    RunFlow::Setup.Connect(ToGameManager<&GameManager::GameSetup>("GameSetup", [] { GameSystem::Setup(); }), HasGameManager);
    RunFlow::Close.Connect(ToGameManager<&GameManager::GameClose>("GameClose", [] { GameSystem::Close(); }), HasGameManager);
    RunFlow::Continue.Connect(ToGameManager<&GameManager::GameContinue>("GameContinue", [] { GameSystem::Continue(); }),
                              HasGameManager);
    RunFlow::Revive.Connect(ToGameManager<&GameManager::GameRevive>("GameRevive", [] { GameSystem::Revive(); }),
                            HasGameManager);
    RunFlow::Settlement.Connect(
        ToGameManager<&GameManager::GameSettlement>("GameSettlement", [](bool isRevive) { GameSystem::Settlement(isRevive); }),
        HasGameManager);
    // Connected directly because ToTutorial would drop the call when no TeachManager exists yet.
    MenuUI::TeachingBegan.Connect(&TeachManager::BeginFromMenu);
    PowerUpUI::OnTeachingClosed.Connect(ToTutorial<&TeachManager::PowerUpUIClose>("PowerUpUIClose"), HasTutorial);
    Zeph::Toasts::Show.Connect([](const std::string& text, bool always) -> eng::SceneObject* {
        // Only this form hands back an object; with 'always' false the result is null, so such
        // callers must not rely on it.
        if (always) return PopupManager::Create(text, true);
        PopupManager::Create(text);
        return nullptr;
    });
}

} // namespace

// The groups fill different ports, so their order is free. Connect overwrites, so a repeated call
// puts the same wiring back.
void ConnectGame() {
    ConnectArena();
    ConnectRunState();
    ConnectScreens();
    // The desktop's stand-in videos and store speak the player's language.
    eng::OverlayWords::SetLookup([](const std::string& key) { return Zeph::LocalizationManager::FindText(key); });
}
