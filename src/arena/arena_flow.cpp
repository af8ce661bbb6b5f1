/*
 * Passes the arena's events to whichever hooks are installed at that moment. Each hook is tested
 * first, because calling an empty std::function throws. The flow calls and the toast log a warning
 * when their hook is empty, while the two damage calls stay silent and return an empty optional or
 * false. The hooks are static, so they are shared by all callers and last until they are replaced
 * or Reset runs.
 */
#include "arena/arena_flow.h"

#include "engine/core/log.h"

namespace {

void Missing(const char* what) { eng::Log::Warning(std::string("ArenaFlow: no handler installed for ") + what); }

} // namespace

void ArenaFlow::GameEnd(GameEndState state) {
    if (OnGameEnd)
        OnGameEnd(state);
    else
        Missing(state == GameEndState::NoBullet ? "GameEnd(NoBullet)" : "GameEnd(Collsiion)");
}

void ArenaFlow::TeachCannonDie() {
    if (OnTeachCannonDie)
        OnTeachCannonDie();
    else
        Missing("TeachManager.CannonDie");
}

void ArenaFlow::NextLevel() {
    if (OnNextLevel)
        OnNextLevel();
    else
        Missing("GameManager.NextLevel");
}

void ArenaFlow::HudGameEnd() {
    if (OnHudGameEnd)
        OnHudGameEnd();
    else
        Missing("GameUI.GameEnd");
}

void ArenaFlow::TeachBossDie() {
    if (OnTeachBossDie)
        OnTeachBossDie();
    else
        Missing("TeachManager.BossDie");
}

eng::SceneObject* ArenaFlow::Toast(const std::string& text) {
    if (OnToast) return OnToast(text);
    Missing("the toast");
    return nullptr;
}

std::optional<ArenaFlow::EnemyHit> ArenaFlow::EnemyTakeDamage(eng::SceneObject& other, float damage) {
    if (OnEnemyHit) return OnEnemyHit(other, damage);
    return std::nullopt;
}

bool ArenaFlow::BossTakeDamage(eng::SceneObject& other, float damage, Zeph::TwoDDirection side) {
    if (OnBossHit) return OnBossHit(other, damage, side);
    return false;
}

// A hook added to the struct must be cleared here too, or it would carry over into the next test.
void ArenaFlow::Reset() {
    OnGameEnd = nullptr;
    OnTeachCannonDie = nullptr;
    OnNextLevel = nullptr;
    OnHudGameEnd = nullptr;
    OnTeachBossDie = nullptr;
    OnToast = nullptr;
    OnEnemyHit = nullptr;
    OnBossHit = nullptr;
}
