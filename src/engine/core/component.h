#pragma once
// Base of every component. A component lives on one scene object and receives the engine's
// hooks while it is enabled and its object is active in the hierarchy.
#include <concepts>
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {

class SceneObject;
class Transform;
class World;
struct Collision2D;

namespace ComponentHooks {
enum : uint8_t { Start = 1, Update = 2, LateUpdate = 4, FixedUpdate = 8, GUI = 16, All = 31 };
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;
    World* world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, alive, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // The object is alive and active in the hierarchy (routines may run).
    bool sceneObjectActive() const;

    template <class T> T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks. Awake: once, when the object is first active. OnEnable/OnDisable: each time the
    // component starts or stops taking part. Start: once, before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }
    void SetHookMask(uint8_t mask) { hooks_ = mask; }

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    // Ever hosted a routine: most components never do, and stopping theirs (on every
    // destroy and deactivation) would otherwise scan every running routine.
    bool hostedRoutine_ = false;
    uint8_t hooks_ = ComponentHooks::All; // which per-frame hooks the type overrides
};

// Which per-frame hooks T overrides, found at compile time so that components without an
// Update cost nothing per frame. An inaccessible override counts as overridden (safe side).
template <class T>
constexpr uint8_t HooksOf() {
    using namespace ComponentHooks;
    uint8_t m = 0;
    if (!requires { requires std::same_as<decltype(&T::Start), void (Component::*)()>; }) m |= Start;
    if (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; }) m |= Update;
    if (!requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; }) m |= LateUpdate;
    if (!requires { requires std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>; }) m |= FixedUpdate;
    if (!requires { requires std::same_as<decltype(&T::OnGUI), void (Component::*)()>; }) m |= GUI;
    return m;
}

} // namespace eng
