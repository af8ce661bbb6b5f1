#include "flow/conductor/game_logic.h"

#include "arena/boss.h"
#include "arena/cannon_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "flow/conductor/game_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/audio/audio_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/wiring/port.h"
#include "monetisation/purchase_mgr.h"
#include "screens/manager/ui_manager.h"

ENG_COMPONENT(GameLogic);

namespace {

// Once the boss has arrived: the menu, whose start button sets up a run. A scene without a
// menu screen goes straight into the run's set-up, as that button would.
void OpenMenuOrStartRun() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->GetUI(UIType::Menu)) {
        ui->OpenUIs({UIType::Menu});
        return;
    }
    eng::Log::Warning("GameLogic: no menu screen in the scene; the run is set up at once");
    ui->OpenUI(UIType::Game);
    if (GameManager* gm = GameManager::Instance()) gm->GameSetup();
}

} // namespace

void GameLogic::Awake() {
    // Every upward call of the floors below must reach something before anything runs.
    Zeph::Ports::Verify("the main scene");
    DataSystem::Load();
    if (Zeph::AudioManager* audio = Zeph::AudioManager::Instance())
        audio->SetON_OFF(DataSystem::BGMSwitch(), DataSystem::SFXSwitch());
    if (ResManager* res = ResManager::Instance()) res->PlayBGM(0.3f);
    if (CannonManager* cannons = CannonManager::Instance()) cannons->Init();
    GameSystem::Init();
    GiftSystem::Init();
    Zeph::LocalizationManager::Init();
    Zeph::LocalizationManager::Localize();
    if (Boss* boss = Boss::Instance()) {
        boss->bossShow.push_back(OpenMenuOrStartRun);
        boss->ChangeBody();
        boss->Show();
    } else {
        eng::Log::Error("GameLogic: no boss in the scene");
        OpenMenuOrStartRun();
    }
    if (PurchaseMgr* purchases = PurchaseMgr::Instance()) purchases->Init();
}
