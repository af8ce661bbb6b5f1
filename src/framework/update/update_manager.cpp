/*
 * Calls registered objects once per pass, in registration order, from three separate lists for
 * frame, late and fixed updates; an object that wants two kinds of call registers for both. Each
 * list keeps raw interface pointers in targets and, at the same index, the engine object's id in
 * objects. RunPass uses the ids to drop entries whose object was destroyed, before it would call
 * through a dangling pointer. It rescans a list only when the engine's invalidation count has
 * moved.
 */
#include "framework/update/update_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace Zeph::Common::UpdateManager {

template <class I>
void UpdateManager::Add(List<I>& list, I* target) {
    // The interface isn't an engine type, so the object behind it is found by a cast at run time;
    // a target that isn't an eng::Object gets a null id.
    const eng::Object* object = dynamic_cast<const eng::Object*>(target);
    eng::ObjectId id = object ? object->id() : eng::ObjectId{};
    // A repeated registration keeps its place and adds no second call.
    for (size_t i = 0; i < list.targets.size(); ++i)
        if (list.targets[i] == target) {
            list.objects[i] = id; // the same address may now be a new object
            return;
        }
    list.targets.push_back(target);
    list.objects.push_back(id);
}

template <class I>
void UpdateManager::Remove(List<I>& list, I* target) {
    for (size_t i = 0; i < list.targets.size(); ++i)
        if (list.targets[i] == target) {
            // Both vectors must be erased at the same index, or the ids would describe the wrong
            // targets.
            list.targets.erase(list.targets.begin() + long(i));
            list.objects.erase(list.objects.begin() + long(i));
            return;
        }
}

template <class I>
bool UpdateManager::DropIfDead(List<I>& list, size_t i) {
    eng::ObjectId id = list.objects[i];
    // A null id can't be checked, so such a target must unregister before it dies.
    if (id.IsNull() || eng::detail::ResolveObject(id)) return false;
    eng::Log::Warning("UpdateManager: dropped an entry whose object was destroyed without unregistering");
    list.targets.erase(list.targets.begin() + long(i));
    list.objects.erase(list.objects.begin() + long(i));
    return true;
}

template <class I, void (I::*Call)()>
void UpdateManager::RunPass(List<I>& list) {
    // Dead entries are dropped before the pass, so the live ones keep their order.
    if (list.checkedAt != eng::detail::invalidationCount) {
        for (size_t i = 0; i < list.targets.size();)
            if (!DropIfDead(list, i)) ++i;
        list.checkedAt = eng::detail::invalidationCount;
    }
    // Stays at the value from before the calls. If it is 7 and a call destroys something, moving
    // the count to 8, the remaining entries are checked one by one, and the next pass rescans the
    // whole list, including entries already called.
    const uint64_t checked = list.checkedAt;
    const std::vector<I*>& targets = list.targets;
    size_t i = 0;
    // The size is read anew each turn, so a target added during the pass is called in it too.
    while (i < targets.size()) {
        // Something was destroyed during this pass: check each remaining entry before its call.
        if (checked != eng::detail::invalidationCount && DropIfDead(list, i)) continue;
        (targets[i]->*Call)();
        ++i;
    }
}

void UpdateManager::Update() { RunPass<IUpdatable, &IUpdatable::UpdateMe>(_updatables); }
void UpdateManager::LateUpdate() { RunPass<ILateUpdatable, &ILateUpdatable::LateUpdateMe>(_lateUpdatables); }
void UpdateManager::FixedUpdate() { RunPass<IFixedUpdatable, &IFixedUpdatable::FixedUpdateMe>(_fixedUpdatables); }

void UpdateManager::AddUpdatable(IUpdatable* updatable) { Add(_updatables, updatable); }
void UpdateManager::RemoveUpdatable(IUpdatable* updatable) { Remove(_updatables, updatable); }
void UpdateManager::AddFixedUpdatable(IFixedUpdatable* updatable) { Add(_fixedUpdatables, updatable); }
void UpdateManager::RemoveFixedUpdatable(IFixedUpdatable* updatable) { Remove(_fixedUpdatables, updatable); }

// Unregistering never creates the manager: a fresh one would hold nothing to remove, and a
// new object made while a scene is being torn down would outlive it.
void UpdateManager::RegisterUpdatable(IUpdatable* updatable) {
    UpdateManager* manager = Instance();
    if (updatable && manager) manager->AddUpdatable(updatable);
}
void UpdateManager::UnRegisterUpdatable(IUpdatable* updatable) {
    if (UpdateManager* manager = updatable ? InstanceIfCreated() : nullptr) manager->RemoveUpdatable(updatable);
}
void UpdateManager::RegisterFixedUpdatable(IFixedUpdatable* updatable) {
    UpdateManager* manager = Instance();
    if (updatable && manager) manager->AddFixedUpdatable(updatable);
}
void UpdateManager::UnRegisterFixedUpdatable(IFixedUpdatable* updatable) {
    if (UpdateManager* manager = updatable ? InstanceIfCreated() : nullptr) manager->RemoveFixedUpdatable(updatable);
}
void UpdateManager::RegisterLateUpdatable(ILateUpdatable* updatable) {
    UpdateManager* manager = Instance();
    if (updatable && manager) Add(manager->_lateUpdatables, updatable);
}
void UpdateManager::UnRegisterLateUpdatable(ILateUpdatable* updatable) {
    if (UpdateManager* manager = updatable ? InstanceIfCreated() : nullptr) Remove(manager->_lateUpdatables, updatable);
}

} // namespace Zeph::Common::UpdateManager

using Zeph::Common::UpdateManager::UpdateManager;
ENG_COMPONENT(UpdateManager);
