/*
 * Keeps one static list of handles that registration, lookup and counting all share. Registration
 * prunes dead handles while lookup and counting skip them, so a pool may be destroyed without
 * unregistering.
 */
#include "framework/pool/pool_manager.h"

#include <algorithm>

#include "framework/pool/base_pool.h"

namespace Zeph::Common::Pool {

std::vector<eng::Handle<BasePool>>& PoolManager::Pools() {
    static std::vector<eng::Handle<BasePool>> pools;
    return pools;
}

void PoolManager::RegisterPool(BasePool* pool) {
    if (!pool) return;
    auto& pools = Pools();
    // Destroyed pools can never be returned; forget them so the list does not grow.
    pools.erase(std::remove_if(pools.begin(), pools.end(), [](const eng::Handle<BasePool>& p) { return !p; }),
                pools.end());
    eng::Handle<BasePool> h(pool);
    // Registering a pool again keeps its original place, which matters because GetPool returns the
    // first match.
    if (std::find(pools.begin(), pools.end(), h) == pools.end()) pools.push_back(h);
}

void PoolManager::UnRegisterPool(BasePool* pool) {
    auto& pools = Pools();
    eng::Handle<BasePool> h(pool);
    pools.erase(std::remove(pools.begin(), pools.end(), h), pools.end());
}

BasePool* PoolManager::GetPool(const std::string& name) {
    // The name is read from the pool at each lookup, so a renamed pool is found under its new name
    // without registering again.
    for (const eng::Handle<BasePool>& p : Pools())
        if (BasePool* pool = p.get(); pool && pool->CompareName(name)) return pool;
    return nullptr;
}

int PoolManager::PoolCount() {
    auto& pools = Pools();
    return int(std::count_if(pools.begin(), pools.end(), [](const eng::Handle<BasePool>& p) { return bool(p); }));
}

} // namespace Zeph::Common::Pool
