/*
 * Answers questions about place and state through the owning object, and turns changes of the
 * enabled flag into OnEnable and OnDisable calls. Routines are handed to the world, which starts
 * and stops them for this component.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
World* Component::world() const { return owner_ ? owner_->world() : nullptr; }

const std::string& Component::name() const {
    // Static, because a reference is returned and must outlive the call.
    static const std::string empty;
    return owner_ ? owner_->name() : empty;
}

bool Component::sceneObjectActive() const {
    return IsAlive() && owner_ && owner_->IsAlive() && owner_->activeInHierarchy();
}

bool Component::isActiveAndEnabled() const { return enabled_ && sceneObjectActive(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneObject::NoteHierarchyChanged();
    if (!IsAlive() || !awoken_ || !sceneObjectActive()) return;
    // enabledCalled_ keeps the two callbacks paired; it changes before the call, so a SetEnabled
    // made inside the callback already sees the new state.
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* w = world();
    if (!w) return {};
    return w->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (World* w = world()) w->routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    if (World* w = world()) w->routines().StopAll(this);
}

} // namespace eng
