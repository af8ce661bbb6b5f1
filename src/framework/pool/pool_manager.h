#pragma once
// Process-wide registry of pools by name, in registration order. Pools register themselves
// when created and nothing unregisters them; a destroyed pool is never handed out.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "framework/singleton/singleton.h"

namespace Zeph::Common::Pool {

class BasePool;

class PoolManager : public Singleton::Singleton<PoolManager> {
public:
    static void RegisterPool(BasePool* pool);
    static void UnRegisterPool(BasePool* pool);
    // The first registered live pool with exactly this name, else nullptr.
    static BasePool* GetPool(const std::string& name);
    static int PoolCount();

private:
    static std::vector<eng::Handle<BasePool>>& Pools();
};

} // namespace Zeph::Common::Pool

namespace Zeph {
using Common::Pool::PoolManager;
} // namespace Zeph
