/*
 * Keeps handles to the enemies in the order they registered. Enemies add themselves in Awake and
 * take themselves out in Broken or OnDestroy, so breaking one changes the list, and code that
 * breaks several walks a copy or a separate queue. Queries skip dead handles, while registering a
 * new enemy removes them. A Boom does not break its neighbours at once: DestroyEnemiesInRange
 * queues them and a delayed routine breaks the queue.
 */
#include "arena/enemy_manager.h"

#include <algorithm>
#include <cmath>

#include "arena/enemy.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "flow/player_data/res_manager.h"

ENG_COMPONENT(EnemyManager);

void EnemyManager::OnStart() {
    // New enemies are created under this object; the scene binds it, and a scene that does
    // not is told so and still gets its enemies in the arena.
    ResManager* res = ResManager::Instance();
    if (!res || res->EnemyParent() == sceneObject()) return;
    eng::Log::Warning("EnemyManager: ResManager._enemyParent is " +
                      std::string(res->EnemyParent() ? "'" + res->EnemyParent()->Path() + "'" : "not bound") +
                      "; enemies are created under '" + sceneObject()->Path() + "'");
    res->SetEnemyParent(sceneObject());
}


void EnemyManager::RegisterEnemy(Enemy* enemy) {
    if (!enemy) return;
    Prune();
    eng::Handle<Enemy> h(enemy);
    // A second registration of the same enemy changes nothing, which is why UnRegisterEnemy can
    // stop at the first match.
    if (std::find(_enemies.begin(), _enemies.end(), h) == _enemies.end()) _enemies.push_back(h);
}

void EnemyManager::UnRegisterEnemy(Enemy* enemy) {
    if (!enemy) return;
    eng::Handle<Enemy> h(enemy);
    auto it = std::find(_enemies.begin(), _enemies.end(), h);
    if (it != _enemies.end()) _enemies.erase(it);
}

// An enemy destroyed without passing through Broken() (its object torn down with a parent)
// leaves a dead handle; drop those before answering.
void EnemyManager::Prune() {
    std::erase_if(_enemies, [](const eng::Handle<Enemy>& h) { return !h; });
}

std::vector<eng::Vec2> EnemyManager::EnemiesPos() const {
    std::vector<eng::Vec2> out;
    out.reserve(_enemies.size());
    for (const auto& h : _enemies)
        if (Enemy* e = h.get()) {
            const eng::Vec3 p = e->transform()->position();
            out.push_back({p.x, p.y});
        }
    return out;
}

// Being const, this cannot prune, so it counts only the handles that are still live.
int EnemyManager::Count() const {
    return int(std::count_if(_enemies.begin(), _enemies.end(), [](const auto& h) { return bool(h); }));
}

std::vector<Enemy*> EnemyManager::Enemies() const {
    std::vector<Enemy*> out;
    for (const auto& h : _enemies)
        if (Enemy* e = h.get()) out.push_back(e);
    return out;
}

int EnemyManager::PaletteCount() const {
    // A palette needs all four colours, so the shortest array decides: sizes 5, 5, 4 and 5 give 4.
    return int(std::min({_bodyColors.size(), _shadowColors.size(), _centerColors.size(), _arrowColors.size()}));
}

EnemyBodyInf EnemyManager::GetEnemyBodyInf(int index) const {
    const int count = PaletteCount();
    if (index < 0 || index >= count) {
        // Once per index: every enemy of the stage would repeat it.
        if (_reportedIndices.insert(index).second)
            eng::Log::Error("EnemyManager: no enemy palette for body index " + std::to_string(index) + " (" +
                            std::to_string(count) + " complete palettes)");
        // With no palettes there is no nearest entry, and the clamp below would get an upper bound
        // of -1 under its lower bound of 0.
        if (count == 0) return EnemyBodyInf();
        // With 3 palettes, index 5 becomes 2 and index -1 becomes 0.
        index = std::clamp(index, 0, count - 1);
    }
    const size_t i = size_t(index);
    return EnemyBodyInf(_bodyColors[i], _shadowColors[i], _centerColors[i], _arrowColors[i]);
}

// Reaches only the enemies registered now; one that registers later starts with Collision true.
void EnemyManager::SetCollisionAll(bool active) {
    for (const auto& h : _enemies)
        if (Enemy* e = h.get()) e->Collision = active;
}

void EnemyManager::ClearAll() {
    // Breaking unregisters, so walk a copy.
    const std::vector<eng::Handle<Enemy>> enemies = _enemies;
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it)
        if (Enemy* e = it->get()) e->Broke(true);
    _enemies.clear();
}

void EnemyManager::DestroyEnemiesInRange(float dir, Enemy* centerEnemy) {
    if (!centerEnemy) return;
    const eng::Vec3 c = centerEnemy->transform()->position();
    for (const auto& h : _enemies) {
        Enemy* e = h.get();
        if (!e || e == centerEnemy) continue;
        const eng::Vec3 p = e->transform()->position();
        // With a radius of 4, an enemy 3 across and 2 up is about 3.6 away and is queued; one at 3
        // and 3 is about 4.2 away and is left alone.
        if (std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) > dir) continue;
        // An enemy within reach of two Booms is queued once.
        if (std::find(_enemiesDestroyInNextFrame.begin(), _enemiesDestroyInNextFrame.end(), h) ==
            _enemiesDestroyInNextFrame.end())
            _enemiesDestroyInNextFrame.push_back(h);
    }
    // Each Boom starts its own routine. If a second follows 0.06 seconds after the first, the
    // first routine breaks both sets at 0.1, and the second finds only what was queued since.
    StartRoutine(BoomAfterDelay());
}

eng::Routine EnemyManager::BoomAfterDelay() {
    co_await eng::Wait::Seconds(kBoomDelay);
    DestoryEnemiesInRange();
}

void EnemyManager::DestoryEnemiesInRange() {
    // The queue is emptied before anything breaks, so the loop walks a list that no other call can
    // change.
    const std::vector<eng::Handle<Enemy>> queued = std::move(_enemiesDestroyInNextFrame);
    _enemiesDestroyInNextFrame.clear();
    // Broken, not killed: a Boom scores nothing and sets off no further items.
    for (const auto& h : queued)
        if (Enemy* e = h.get()) e->Broke(true);
}
