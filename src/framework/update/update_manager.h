#pragma once
// Takes the engine's per-frame, late and physics-step calls once and forwards them to the
// registered objects in registration order, so an object takes part in the frame loop only
// while it is registered.
//
// A pass re-reads the list's length before every call: an entry added during the pass is
// called in it, and when an entry is removed the ones after it move down a place, so after a
// removal at or before the current position the next entry is skipped for this frame.
// An entry whose scene object was destroyed without unregistering is dropped (with a
// warning) instead of being called after its memory is gone.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "framework/singleton/persistent_singleton.h"
#include "framework/update/updatable.h"

namespace Zeph::Common::UpdateManager {

class UpdateManager : public Singleton::PersistentSingleton<UpdateManager> {
public:
    // Register* read Instance (creating the manager); every form does nothing for nullptr
    // and after the manager's type has shut down. Registering twice leaves one entry.
    static void RegisterUpdatable(IUpdatable* updatable);
    static void UnRegisterUpdatable(IUpdatable* updatable);
    static void RegisterFixedUpdatable(IFixedUpdatable* updatable);
    static void UnRegisterFixedUpdatable(IFixedUpdatable* updatable);
    static void RegisterLateUpdatable(ILateUpdatable* updatable);
    static void UnRegisterLateUpdatable(ILateUpdatable* updatable);

    void AddUpdatable(IUpdatable* updatable);
    void RemoveUpdatable(IUpdatable* updatable);
    void AddFixedUpdatable(IFixedUpdatable* updatable);
    void RemoveFixedUpdatable(IFixedUpdatable* updatable);

    int UpdatableCount() const { return int(_updatables.targets.size()); }
    int FixedUpdatableCount() const { return int(_fixedUpdatables.targets.size()); }
    int LateUpdatableCount() const { return int(_lateUpdatables.targets.size()); }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    // Targets and their objects side by side: the pass walks only the targets.
    template <class I>
    struct List {
        std::vector<I*> targets;
        std::vector<eng::ObjectId> objects; // null id: the target is not an engine object
        // eng::detail::invalidationCount when every entry was last known to be alive: while
        // nothing has been destroyed since, the pass checks nothing.
        uint64_t checkedAt = 0;
    };
    template <class I> static void Add(List<I>& list, I* target);
    template <class I> static void Remove(List<I>& list, I* target);
    template <class I, void (I::*Call)()> static void RunPass(List<I>& list);
    template <class I> static bool DropIfDead(List<I>& list, size_t i);

    List<IUpdatable> _updatables;
    List<IFixedUpdatable> _fixedUpdatables;
    List<ILateUpdatable> _lateUpdatables;
};

} // namespace Zeph::Common::UpdateManager

namespace Zeph {
using Common::UpdateManager::UpdateManager;
} // namespace Zeph
