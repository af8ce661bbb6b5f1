/*
 * Drives a run through its phases by calling the run state, boss, cannon, arena managers and HUD
 * in a set order. A loss goes from GameEnd through AfterTimeSlow to GameRevive, with _endState
 * carrying the cause across. A win goes from NextLevel through AfterBossHidden and the
 * stage-complete display to GameResetup. Steps that wait on an animation are handed over as
 * callbacks; when the boss or the animator they would wait for is missing, the next step runs at
 * once.
 */
#include "flow/conductor/game_manager.h"

#include "animation/simple_animator.h"
#include "arena/base_cannon.h"
#include "arena/boss.h"
#include "arena/camera_manager.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/enemy_manager.h"
#include "arena/game_mask.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/update/game_time_manager.h"
#include "screens/game/game_ui.h"
#include "screens/manager/ui_manager.h"

ENG_COMPONENT(GameManager);

namespace {

// Null, with one warning, both when there is no cannon manager and when it has no current cannon;
// callers then skip the cannon's step and carry on.
BaseCannon* FlowCannon() {
    CannonManager* cannons = CannonManager::Instance();
    BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
    if (!cannon) eng::Log::Warning("GameManager: no current cannon");
    return cannon;
}

// Back to rotation 0 before the cannon is set up again.
BaseCannon* FlowCannonUpright() {
    BaseCannon* cannon = FlowCannon();
    if (cannon) cannon->transform()->SetLocalRotation(eng::Quat{});
    return cannon;
}

Boss* FlowBoss() {
    Boss* boss = Boss::Instance();
    if (!boss) eng::Log::Warning("GameManager: no boss in the scene");
    return boss;
}

// Each flag picks one manager to empty. A manager the scene lacks is passed over without a
// warning, unlike the boss and the cannon.
void FlowClearArena(bool effects, bool enemies, bool shells, bool obstacles) {
    if (effects)
        if (EffectManager* m = EffectManager::Instance()) m->ClearAll();
    if (enemies)
        if (EnemyManager* m = EnemyManager::Instance()) m->ClearAll();
    if (shells)
        if (ShellManager* m = ShellManager::Instance()) m->ClearAll();
    if (obstacles)
        if (ObstacleManager* m = ObstacleManager::Instance()) m->ClearAll();
}

} // namespace

GameUI* GameManager::Hud() {
    GameUI* hud = GameUI::Instance();
    if (!hud) eng::Log::Warning("GameManager: no game screen in the scene");
    return hud;
}

void GameManager::GameSetup() {
    GameSystem::Setup();
    if (BaseCannon* cannon = FlowCannonUpright()) cannon->Load(false);
    if (CannonManager* cannons = CannonManager::Instance()) cannons->ShowCannon();
    if (Boss* boss = FlowBoss()) {
        boss->SetBloodImg(1, true, true);
        boss->ShowMarks();
    }
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Load();
}

void GameManager::GameStart() {
    if (Boss* boss = FlowBoss()) {
        // After a revive the boss keeps its health and only resumes spawning.
        if (GameSystem::ReviveCount <= 0)
            boss->Load(GameSystem::Level());
        else
            boss->CreateFirstEnemy(GameSystem::Level());
    }
    GameSystem::Start();
}

void GameManager::GamePlay() { GameSystem::Play(); }

void GameManager::GamePause() {
    if (ShellManager* shells = ShellManager::Instance()) shells->PauseAll();
    GameSystem::Pause();
}

void GameManager::GameContinue() {
    if (ShellManager* shells = ShellManager::Instance()) shells->RunAll();
    GameSystem::Continue();
}

void GameManager::GameEnd(GameEndState endState) {
    eng::Log::Info(std::string("GameManager: run lost (") + eng::EnumName(endState) + ")");
    // Kept for GameRevive, which chooses by it how the tip comes back.
    _endState = endState;
    if (ResManager* res = ResManager::Instance()) res->PlaySFXGameOver(1);
    if (endState == GameEndState::Collsiion)
        if (CameraManager* camera = CameraManager::Instance()) camera->Shake(0.2f, 3, 1500);
    if (GameUI* hud = Hud()) hud->GameEnd();
    // Collisions go off before the slow motion starts, as shells, enemies and obstacles stay in
    // the arena until the revive or the close.
    if (ShellManager* m = ShellManager::Instance()) m->SetCollisionAll(false);
    if (EnemyManager* m = EnemyManager::Instance()) m->SetCollisionAll(false);
    if (ObstacleManager* m = ObstacleManager::Instance()) m->SetCollisionAll(false);
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) {
        AfterTimeSlow();
        return;
    }
    // The callback looks the manager up again instead of capturing this, because the manager may
    // be gone when the slow motion ends. The other delayed steps here do the same.
    animator->PlayTimeSlow([] {
        if (GameManager* gm = Instance()) gm->AfterTimeSlow();
    });
}

void GameManager::AfterTimeSlow() {
    if (ShellManager* shells = ShellManager::Instance()) shells->PauseAll();
    GameSystem::End(); // settles at once on the sixth loss
    // The time scale is back at 1 before the revive screen opens. That screen is offered up to a
    // ReviveCount of 4; at 5 the run gets no further offer.
    eng::Time::SetTimeScale(1);
    if (GameSystem::ReviveCount <= 4)
        if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::Revive);
}

void GameManager::GameRevive() {
    // Obstacles are the one group kept, so the collision that GameEnd switched off must be
    // switched on again for them.
    FlowClearArena(true, true, true, false);
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->SetCollisionAll(true);
    GameSystem::Revive();
    if (BaseCannon* cannon = FlowCannonUpright()) cannon->Revive();
    if (_endState == GameEndState::NoBullet) {
        if (GameUI* hud = Hud()) hud->ShowTip();
        return;
    }
    // The cannon was hidden when it died: the tip waits for it to come back.
    CannonManager* cannons = CannonManager::Instance();
    if (!cannons) return;
    // The slot is filled before ShowCannon, so the callback is in place whenever the showing
    // finishes.
    cannons->showFinsihed.push_back([] {
        if (GameUI* hud = Hud()) hud->ShowTip();
    });
    cannons->ShowCannon();
}

void GameManager::GameSettlement(bool isRevive) { GameSystem::Settlement(isRevive); }

void GameManager::NextLevel() {
    // The stage advances first: the log line here, and later the boss's load and the HUD's counter
    // in GameResetup, all read the new level.
    GameSystem::NextLevel();
    eng::Log::Info("GameManager: stage won, next stage " + std::to_string(GameSystem::Level()) + ", score " +
                   std::to_string(GameSystem::Score()));
    Boss* boss = FlowBoss();
    if (boss) boss->Unload();
    if (BaseCannon* cannon = FlowCannon()) cannon->Unload();
    if (GameUI* hud = Hud()) {
        // Registered before the boss is hidden, because with neither boss nor animator
        // AfterBossHidden reaches ShowComplete within this same call. The mask switched off below
        // comes back at the middle of the display's hide clip, just before the next stage is set
        // up.
        hud->completeAnimHideMidWay.push_back([] {
            if (GameMask* mask = GameMask::Instance()) mask->SetActive(true);
            if (GameManager* gm = Instance()) gm->GameResetup();
        });
    }
    if (boss) boss->Hide();
    if (GameMask* mask = GameMask::Instance()) mask->SetActive(false);
    if (!boss) {
        AfterBossHidden();
        return;
    }
    boss->bossHide.push_back([] {
        if (GameManager* gm = Instance()) gm->AfterBossHidden();
    });
}

void GameManager::AfterBossHidden() {
    EffectManager::CreateEffectBossBroke(eng::Vec3{}, eng::Quat{});
    // Effects are left out of this clearing, otherwise the boss's breaking effect created just
    // above would go with them.
    FlowClearArena(false, true, true, true);
    auto showComplete = [] {
        GameManager* gm = Instance();
        if (!gm) return;
        GameUI* hud = Hud();
        if (!hud) {
            // Without the display nothing would ever ask for the next stage.
            eng::Log::Warning("GameManager: the next stage starts without the stage-complete display");
            // Does by hand what the two HUD slots would have done: cannon reset, mask on, next
            // stage set up.
            if (BaseCannon* cannon = FlowCannon()) cannon->Reset();
            if (GameMask* mask = GameMask::Instance()) mask->SetActive(true);
            gm->GameResetup();
            return;
        }
        hud->completeAnimShowFinished.push_back([] {
            if (BaseCannon* cannon = FlowCannon()) cannon->Reset();
        });
        Boss* boss = Boss::Instance();
        // The body index is read now, before GameResetup calls ChangeBody, so the display matches
        // the boss just beaten; without a boss it is 0.
        hud->ShowComplete(boss ? boss->Index() : 0);
    };
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) {
        showComplete();
        return;
    }
    animator->PlayDelayAnim(0.12f, TimeType::UnScale, showComplete);
}

void GameManager::GameResetup() {
    if (BaseCannon* cannon = FlowCannon()) cannon->Reset();
    Boss* boss = FlowBoss();
    if (boss) {
        boss->ChangeBody();
        boss->SetBloodImg(1, true, true);
        boss->ShowMarks();
        boss->Load(GameSystem::Level());
    }
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Load();
    if (GameUI* hud = Hud()) hud->NextLevelAnim(GameSystem::Level());
    // The cannon's load and GameSystem::ReSetup are held back until the boss's entrance is over.
    // The callback goes into the slot before Show, and without a boss it runs directly.
    auto resume = [] {
        if (BaseCannon* cannon = FlowCannon()) cannon->Load(false);
        GameSystem::ReSetup();
    };
    if (!boss) {
        resume();
        return;
    }
    boss->bossShow.push_back(resume);
    boss->Show();
}

void GameManager::GameClose() {
    GameSystem::Close();
    if (BaseCannon* cannon = FlowCannon()) cannon->Unload();
    if (CannonManager* cannons = CannonManager::Instance()) cannons->HideCannon();
    if (Boss* boss = FlowBoss()) boss->Unload();
    FlowClearArena(true, true, true, true);
}
