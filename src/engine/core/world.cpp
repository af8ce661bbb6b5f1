/*
 * Owns the scene objects and drives their component hooks. Objects belong to objects_ from
 * creation and join the tree when placed, while components register in lists by hook. Destruction
 * has two stages: the destroy calls run OnDisable and OnDestroy at once and mark things dead, and
 * EndFrame later unlinks and frees them, so raw pointers held by a running pass stay valid until
 * then. Scene loading replaces the roots that do not persist through the same two stages.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"

namespace eng {

namespace {
World* g_world = nullptr;
}

World* World::Current() { return g_world; }
void World::SetCurrent(World* world) {
    g_world = world;
    RoutineScheduler::SetCurrent(world ? &world->routines_ : nullptr);
}

// A world made while another is current does not take over; that needs SetCurrent.
World::World() {
    if (!g_world) SetCurrent(this);
}

World::~World() {
    routines_.StopEverything();
    // Teardown runs no hooks: the process or the test is ending.
    objects_.clear();
    SceneObject::NoteHierarchyChanged();
    if (g_world == this) SetCurrent(nullptr);
}

// The object is owned from here on but is not in roots_, so VisitAll and the searches built on it
// miss it until Place.
SceneObject* World::CreateDetached(std::string name, std::unique_ptr<Transform> transform) {
    auto* o = new SceneObject(this, std::move(name), std::move(transform));
    objects_.emplace_back(o);
    return o;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return CreateObject(std::move(name), parent, nullptr);
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent, std::unique_ptr<Transform> transform) {
    SceneObject* o = CreateDetached(std::move(name), std::move(transform));
    Place(o, parent, false);
    return o;
}

void World::Place(SceneObject* object, SceneObject* parent, bool worldPositionStays) {
    if (parent && !parent->IsAlive()) parent = nullptr;
    object->SetParent(parent, worldPositionStays);
}

// Marks the subtree dead without running hooks; EndFrame frees it by that mark. Pass the top of a
// detached subtree: nothing goes into pendingObjects_, so a child would not be unlinked from its
// parent.
void World::DiscardDetached(SceneObject* object) {
    if (!object || object->placed_) return;
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->MarkDestroyed();
        for (auto& c : o->components_) {
            c->MarkDestroyed();
            c->destroyed_ = true;
        }
        for (auto* c : o->children_) stack.push_back(c);
    }
    SceneObject::NoteHierarchyChanged();
    sweepNeeded_ = true;
}

void World::AddRoot(SceneObject* object, int index) {
    if (index < 0 || index >= int(roots_.size())) roots_.push_back(object);
    else roots_.insert(roots_.begin() + index, object);
    SceneObject::NoteHierarchyChanged();
}

void World::RemoveRoot(SceneObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    SceneObject::NoteHierarchyChanged();
}

// Registration order is the order in which a pass calls the components. A new per-hook list must
// join the sweep in EndFrame too, or it would keep pointers to freed components.
void World::RegisterComponent(Component* c) {
    using namespace ComponentHooks;
    components_.push_back(c);
    if (c->hooks_ & Start) starters_.push_back(c);
    if (c->hooks_ & Update) updaters_.push_back(c);
    if (c->hooks_ & LateUpdate) lateUpdaters_.push_back(c);
    if (c->hooks_ & FixedUpdate) fixedUpdaters_.push_back(c);
    if (c->hooks_ & GUI) guiDrawers_.push_back(c);
}

void World::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    DestroyTree(object);
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // Held by handle, so an object destroyed sooner reads empty when its time comes. Asked for at
    // 10.0 with a delay of 0.5, it falls due at 10.5 scaled seconds, which a time scale of 0 puts
    // off.
    delayed_.push_back({object, Time::time() + delaySeconds});
}

// Three passes over the subtree: mark it dead, then OnDisable, then OnDestroy. No OnDestroy here
// runs before the last OnDisable, and hooks already see the whole subtree as dead.
void World::DestroyTree(SceneObject* root) {
    // Every handle reads empty from here on, before any hook runs.
    SceneObject::NoteHierarchyChanged();
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        tree.push_back(o);
        o->MarkDestroyed();
        for (auto& c : o->components_) c->MarkDestroyed();
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : tree) {
        bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        // Walked by index with the size read again each turn, since a hook that adds a component
        // may move the vector's storage. Components destroyed on their own earlier are skipped.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (wasActive && c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            routines_.StopAll(c);
        }
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (c->awoken_) c->OnDestroy();
            routines_.StopAll(c); // OnDestroy may have started one
            c->destroyed_ = true;
        }
    }
    // Only the root may hang on something live and need unlinking; its descendants are freed by
    // their dead marks.
    pendingObjects_.push_back(root);
    SceneObject::NoteHierarchyChanged();
    sweepNeeded_ = true;
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object ('" + c->name() + "')");
        return;
    }
    DestroyComponentNow(c);
}

// Marked dead first, so a hook that destroys the component again returns early in Destroy. The
// second StopAll catches routines that OnDestroy started.
void World::DestroyComponentNow(Component* c) {
    c->MarkDestroyed();
    SceneObject::NoteHierarchyChanged();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    routines_.StopAll(c);
    if (c->awoken_) c->OnDestroy();
    routines_.StopAll(c);
    c->destroyed_ = true;
    SceneObject::NoteHierarchyChanged();
    pendingComponents_.push_back(c);
    sweepNeeded_ = true;
}

void World::VisitAll(const std::function<bool(SceneObject*)>& f) const {
    // Depth first in sibling order, which is why roots and children are pushed in reverse.
    // Inactive objects are visited, but a dead one hides its subtree.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        if (!f(o)) return;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

SceneObject* World::FindObject(std::string_view path) const { return SceneObject::FindUnder(roots_, path); }

SceneObject* World::FindObjectByName(std::string_view name) const {
    SceneObject* found = nullptr;
    VisitAll([&](SceneObject* o) {
        if (o->name() == name) { found = o; return false; }
        return true;
    });
    return found;
}

// enabledCalled_ is true exactly while a component is awake, enabled, alive and on an
// active object, so the per-frame passes test one byte of the component itself.
void World::RunFixedUpdate() {
    // The count is fixed before the loop, so components added by a hook wait for the next pass.
    // The list shrinks only in EndFrame, which keeps the indices valid. A component still waiting
    // for its Start is passed over.
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->enabledCalled_ && c->started_) c->FixedUpdate();
    }
}

void World::RunUpdate() {
    // Start for every component that is ready, including ones created by another's Start.
    if (!starters_.empty()) {
        for (size_t i = 0; i < starters_.size(); ++i) {
            Component* c = starters_[i];
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
            }
        }
        // Live components that were not ready stay in the list and get Start in the first later
        // pass that finds them active.
        starters_.erase(std::remove_if(starters_.begin(), starters_.end(),
                                       [](Component* c) { return c->started_ || !c->IsAlive(); }),
                        starters_.end());
    }
    size_t n = updaters_.size(); // components created during the pass start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->enabledCalled_ && c->started_) c->Update();
    }
}

void World::RunLateUpdate() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->enabledCalled_ && c->started_) c->LateUpdate();
    }
}

void World::RunGUI() {
    size_t n = guiDrawers_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = guiDrawers_[i];
        // Start is not required here, so a component made during this frame can draw before its
        // Start has run.
        if (c->enabledCalled_) c->OnGUI();
    }
}

void World::BroadcastFocus(bool focused) {
    // A focus hook may destroy components or add new ones: the snapshot does not change under the
    // loop, and the handle of a destroyed one reads empty.
    std::vector<Handle<Component>> targets;
    for (Component* c : components_)
        if (c->IsAlive()) targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void World::EndFrame() {
    if (!delayed_.empty()) {
        double now = Time::time();
        std::vector<DelayedDestroy> due;
        // Due entries move to the back in the order asked for: at 10.5, one for 10.5 goes and one
        // for 10.6 stays. They leave delayed_ before the first Destroy, because an OnDestroy hook
        // may add to that list.
        auto it = std::stable_partition(delayed_.begin(), delayed_.end(),
                                        [now](const DelayedDestroy& d) { return d.at > now; });
        due.assign(it, delayed_.end());
        delayed_.erase(it, delayed_.end());
        for (auto& d : due) Destroy(d.object.get());
    }
    if (!sweepNeeded_) return;
    sweepNeeded_ = false;
    SceneObject::NoteHierarchyChanged();
    // Unlink destroyed objects from their live parents (or the roots).
    for (SceneObject* o : pendingObjects_)
        if (!o->parent_ || o->parent_->IsAlive()) o->DetachFromParent();
    pendingObjects_.clear();
    // The lists first: they still point at what is about to be freed.
    auto dead = [](Component* c) { return !c->IsAlive(); };
    for (auto* list : {&components_, &starters_, &updaters_, &lateUpdaters_, &fixedUpdaters_, &guiDrawers_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    // Has to come before objects_ is swept, as it reads the owner, which may itself be dead.
    for (Component* c : pendingComponents_) {
        SceneObject* o = c->owner_;
        if (!o->IsAlive()) continue; // goes with its object
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                v.end());
    }
    pendingComponents_.clear();
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](SceneObject* o) { return !o->IsAlive(); }),
                 roots_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); }),
                   objects_.end());
}

void World::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

bool World::ProcessPendingSceneLoad() {
    if (!scenePending_) return false;
    // Cleared before loading, so a LoadScene called by a hook during the load is kept for the next
    // frame.
    scenePending_ = false;
    std::string name = std::move(pendingScene_);
    const bool ok = LoadSceneNow(name);
    if (ok) failedScene_.clear();
    else failedScene_ = name;
    return ok;
}

// Must not be called from inside a pass: it runs EndFrame, which frees components and shrinks the
// lists the pass is walking.
bool World::LoadSceneNow(const std::string& name) {
    Json data;
    std::string file;
    if (!SceneLoader::ReadSceneFile(name, data, file)) return false;
    // The old scene goes, except what was marked to persist, once the new one has loaded
    // without errors: a scene with a data error leaves the game where it was.
    const bool ok = SceneLoader::BuildScene(*this, data, file, [&] {
        // A copy, as hooks run by Destroy may change roots_. The pointers stay valid because
        // memory is freed only by the EndFrame below.
        auto roots = roots_;
        for (SceneObject* r : roots)
            if (r->IsAlive() && !r->persistent()) Destroy(r);
        EndFrame();
        sceneName_ = name;
    });
    if (!ok) EndFrame(); // frees what the failed load built; scenes load between frames
    return ok;
}

// Goes through the object's own world, which need not be the current one.
void Destroy(SceneObject* object) {
    if (object && object->world()) object->world()->Destroy(object);
}
void Destroy(Component* component) {
    if (component && component->world()) component->world()->Destroy(component);
}
void Destroy(SceneObject* object, float delaySeconds) {
    if (object && object->world()) object->world()->Destroy(object, delaySeconds);
}

} // namespace eng
