/*
 * Keeps handles to the live shells and applies pausing, resuming, clearing and contact switching
 * to them. Shells add themselves on waking and take themselves out when they break or are
 * destroyed. That removal is also where the run can end, so the order of steps there matters.
 */
#include "arena/shell_manager.h"

#include <algorithm>

#include "arena/arena_flow.h"
#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/shell.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/rigidbody_2d.h"
#include "flow/player_data/game_system.h"

ENG_COMPONENT(ShellManager);

void ShellManager::RegisterShell(Shell* shell) {
    if (!shell) return;
    eng::Handle<Shell> h(shell);
    // A shell registered twice is stored once, so it cannot count double against the limit.
    if (std::find(_shells.begin(), _shells.end(), h) == _shells.end()) _shells.push_back(h);
}

void ShellManager::UnRegisterShell(Shell* shell) {
    eng::Handle<Shell> h(shell);
    auto it = std::find(_shells.begin(), _shells.end(), h);
    if (it == _shells.end()) return;
    _shells.erase(it);
    // The shell is erased first, so the list is empty exactly when it was the last one.
    if (GameSystem::State() != GameState::Playing || !_shells.empty()) return;
    CannonManager* cannons = CannonManager::InstanceIfCreated();
    BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
    if (cannon && cannon->ShellCount() <= 0) ArenaFlow::GameEnd(GameEndState::NoBullet);
}

void ShellManager::RunAll() {
    for (size_t i = _shells.size(); i-- > 0;)
        if (Shell* s = _shells[i].get(); s && s->Rb()) s->Rb()->SetSimulated(true);
}

void ShellManager::PauseAll() {
    for (size_t i = _shells.size(); i-- > 0;)
        if (Shell* s = _shells[i].get(); s && s->Rb()) s->Rb()->SetSimulated(false);
}

void ShellManager::ClearAll() {
    // Each break erases its shell from _shells, so the loop works on a copy. The usual end test
    // applies here too: clearing while playing with an empty cannon ends the run.
    std::vector<eng::Handle<Shell>> live = _shells;
    for (size_t i = live.size(); i-- > 0;)
        if (Shell* s = live[i].get()) s->Broke(true);
    _shells.clear();
}

void ShellManager::SetCollisionAll(bool active) {
    for (size_t i = _shells.size(); i-- > 0;)
        if (Shell* s = _shells[i].get()) s->SetCollision(active);
}

ShellStatus ShellManager::GetStatus(int level) const {
    for (const ShellStatus& s : _status)
        if (s.IsThis(level)) return s;
    if (_status.empty()) {
        eng::Log::Warning("ShellManager: the shell look table is empty; the shell keeps its template look");
        return {};
    }
    return _status.back();
}
