#pragma once
// A scene object: name, tag, active flag, transform, parent, ordered children, components.
// Objects are owned by their World; destroying one is deferred to the end of the frame,
// but from the call on every handle to it or its components reads empty.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace eng {

class World;
struct MethodArg;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, alive, and placed in a world.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Survives scene loads (only meaningful on root objects; a child follows its root).
    bool persistent() const { return persistent_; }
    void SetPersistent(bool persistent) { persistent_ = persistent; }

    Transform* transform() const { return transform_; }
    World* world() const { return world_; }
    SceneObject* parent() const { return parent_; }
    // Includes children destroyed in this frame until the frame ends.
    const std::vector<SceneObject*>& children() const { return children_; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Descendant by slash path ("Container/Content"); "" or "." is this object.
    SceneObject* Find(std::string_view path) const;
    // A path whose first part names one of `roots` ("Canvas/Menu/Play").
    static SceneObject* FindUnder(const std::vector<SceneObject*>& roots, std::string_view path);
    // Slash path from the root ("Canvas/Panel/Button").
    std::string Path() const;
    bool IsDescendantOf(const SceneObject* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->SetHookMask(HooksOf<T>());
        return static_cast<T*>(AttachComponent(std::move(c)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Calls the named method on every component that has it; returns how many did.
    int SendMessage(std::string_view method, const MethodArg& arg);
    int SendMessage(std::string_view method);

    // Counts the changes to what the hierarchy holds and which of it is live: objects placed,
    // moved, reordered, activated, deactivated or destroyed; components added, destroyed,
    // switched on or off. What keeps a picture of the hierarchy between frames compares it.
    static uint64_t hierarchyChanges() { return hierarchyChanges_.load(std::memory_order_relaxed); }
    static void NoteHierarchyChanged() { hierarchyChanges_.fetch_add(1, std::memory_order_relaxed); }

private:
    friend class World;
    friend class Transform;
    SceneObject(World* world, std::string name, std::unique_ptr<Transform> transform);

    void UpdateActiveInHierarchy(bool parentActive);
    void RunActivation(bool nowActive);
    void DetachFromParent();
    template <class F> void VisitComponents(bool includeInactive, F&& f) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool placed_ = false; // in the world's hierarchy (false while a template is being built)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    static inline std::atomic<uint64_t> hierarchyChanges_{0};
};

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void SceneObject::VisitComponents(bool includeInactive, F&& f) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    for (auto& c : components_)
        if (!c->destroyed())
            if (!f(c.get())) return;
    for (auto* child : children_) child->VisitComponents(includeInactive, f);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(includeInactive, [&](Component* c) {
        if (found) return false;
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponents(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

} // namespace eng
