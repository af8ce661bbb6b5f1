/*
 * Keeps the object hierarchy consistent and runs component hooks as objects become active or
 * inactive. An object's effective state depends on its own flag, its parent's state, and being
 * placed and alive; SetActive and SetParent both end in UpdateActiveInHierarchy, which recomputes
 * it down the tree and calls RunActivation where it changed. Hooks can change the same hierarchy
 * while it is being walked, so the walks use copies and read the flags again after each call. Each
 * change also bumps the shared hierarchy counter.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace eng {

// The transform is always the first component. Being marked awoken and started, it gets no Awake
// from RunActivation.
SceneObject::SceneObject(World* world, std::string name, std::unique_ptr<Transform> transform)
    : world_(world), name_(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform->SetHookMask(0);
    // The raw pointer is taken before the unique_ptr is moved into the list below, which leaves it
    // empty.
    transform_ = transform.get();
    transform->owner_ = this;
    transform->awoken_ = true;
    transform->started_ = true;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

// Takes ownership at once: a refused component is freed on return, and the caller gets null. On an
// active object the hooks run before this returns; otherwise they wait for RunActivation.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (!IsAlive()) {
        Log::Error("Cannot add a component to the destroyed object '" + name_ + "'");
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("An object has exactly one transform; '" + name_ + "' already has one");
        return nullptr;
    }
    Component* c = component.get();
    c->owner_ = this;
    // A component without a Start hook counts as started from the beginning.
    if (!(c->hooks_ & ComponentHooks::Start)) c->started_ = true;
    components_.push_back(std::move(component));
    NoteHierarchyChanged();
    world_->RegisterComponent(c);
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed or disabled the component or deactivated the object, so
        // everything is read again. If it switched the object off and on, RunActivation has
        // already called OnEnable, and enabledCalled_ prevents a second call.
        if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
    return c;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = placed_ && IsAlive() && activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        // Stored before the hooks run, so they already see the new state. Parents run their hooks
        // before their children.
        activeInHierarchy_ = now;
        NoteHierarchyChanged();
        RunActivation(now);
    }
    // A hook may have changed the hierarchy: walk a copy and read the state again.
    auto kids = children_;
    // A child that a hook moved elsewhere was updated by its own SetParent and is skipped here.
    for (SceneObject* child : kids)
        if (child->parent_ == this) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::RunActivation(bool nowActive) {
    // A hook may add components and make the list reallocate, so a copy is walked. Components
    // added to an active object get their hooks from AttachComponent.
    std::vector<Component*> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!c->IsAlive() || c->destroyed_) continue;
        if (nowActive) {
            if (!activeInHierarchy_) break; // a hook deactivated us again
            // Awake runs once in a component's life, at the first activation, even if the
            // component is disabled. OnEnable runs only for enabled ones.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            // OnDisable is called only to match an earlier OnEnable. The flag is cleared first, so
            // a hook that comes back here does not trigger it twice.
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            world_->routines().StopAll(c);
        }
    }
}

// An object is not its own descendant, which is why SetParent tests for that case separately.
bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void SceneObject::DetachFromParent() {
    NoteHierarchyChanged();
    // An object without a parent is in the world's root list only if placed; a detached root is in
    // no list.
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    } else if (placed_) {
        world_->RemoveRoot(this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (!IsAlive()) return;
    // A loop in the parent chain would make every upward walk, such as Path, run forever.
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Error("Cannot make '" + name_ + "' a child of itself or of its own descendant");
        return;
    }
    if (parent && parent->world_ != world_) {
        Log::Error("Cannot parent '" + name_ + "' to an object of another world");
        return;
    }
    // A destroyed parent is freed at the end of the frame; a child added now would be left
    // pointing at it.
    if (parent && !parent->IsAlive()) {
        Log::Error("Cannot parent '" + name_ + "' to '" + parent->name_ + "', which is being destroyed");
        return;
    }
    // A null parent on an unplaced object is not a repeat: it goes on and becomes a world root.
    if (parent == parent_ && (parent || placed_)) return;
    // World values depend on the current parent, so they must be read before the link is cut.
    Vec3 pos = transform_->position();
    Quat rot = transform_->rotation();
    Vec3 scale = transform_->lossyScale();
    Transform::NoteReparented();
    DetachFromParent();
    bool wasPlaced = placed_;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else {
        world_->AddRoot(this);
    }
    NoteHierarchyChanged();
    bool nowPlaced = parent ? parent->placed_ : true;
    // The whole subtree gets the flag before UpdateActiveInHierarchy runs, since that reads
    // placed_ for each object.
    if (nowPlaced != wasPlaced) {
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->placed_ = nowPlaced;
            for (auto* c : o->children_) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        Vec3 ps = parent ? parent->transform_->lossyScale() : Vec3{1, 1, 1};
        // World scale 4 under a parent scale of 2 gives local 2. A parent scale of 0 cannot be
        // divided out, so the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    transform_->OnParentChanged();
    // Comes last, because hooks may run here and must find links and pose complete.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

int SceneObject::GetSiblingIndex() const {
    const auto& v = parent_ ? parent_->children_ : world_->roots();
    auto it = std::find(v.begin(), v.end(), this);
    // A detached root is in no list and gives -1.
    return it == v.end() ? -1 : int(it - v.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& v = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A, B, C
    // leaves B, C and gives B, C, A.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
    NoteHierarchyChanged();
}

// Any index beyond the end is clamped to it.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::FindUnder(const std::vector<SceneObject*>& roots, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name, so the search goes on until the rest of the path is found under one
    // of them.
    for (SceneObject* r : roots)
        if (r->IsAlive() && r->name() == first)
            if (SceneObject* f = r->Find(rest)) return f;
    return nullptr;
}

// Takes the first living child with a matching name at each step and never goes back: if two
// children are called "A" and only the second has "B", "A/B" gives null. Inactive objects are
// found too. ".." above the root gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const SceneObject* next = nullptr;
        if (part == "..") {
            next = cur->parent_;
        } else {
            for (auto* c : cur->children_)
                if (c->IsAlive() && c->name_ == part) { next = c; break; }
        }
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

int SceneObject::SendMessage(std::string_view method, const MethodArg& arg) {
    if (!IsAlive()) return 0;
    // A called method may destroy other components; their handles then read empty and are skipped.
    // Components added meanwhile are not called.
    std::vector<Handle<Component>> targets;
    for (auto& c : components_)
        if (!c->destroyed_) targets.emplace_back(c.get());
    int n = 0;
    for (auto& h : targets)
        if (Component* c = h.get())
            if (TypeRegistry::Invoke(c, method, arg)) ++n;
    return n;
}

int SceneObject::SendMessage(std::string_view method) { return SendMessage(method, MethodArg{}); }

} // namespace eng
