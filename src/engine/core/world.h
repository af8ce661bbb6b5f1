#pragma once
// The world owns every scene object, runs the component hooks and routines, and carries out
// destruction at the end of the frame. The game has one world; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace eng {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that free functions and singletons use (the game's, or a test's).
    static World* Current();
    static void SetCurrent(World* world);

    // A new active object under parent (a root when parent is null).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Same, with a transform of a derived type (rect transforms).
    SceneObject* CreateObject(std::string name, SceneObject* parent, std::unique_ptr<Transform> transform);
    // An object not yet placed: components added to it get no hooks until Place().
    SceneObject* CreateDetached(std::string name, std::unique_ptr<Transform> transform = nullptr);
    // Puts a detached object (and its subtree) under parent and runs the hooks it missed.
    void Place(SceneObject* object, SceneObject* parent, bool worldPositionStays = false);
    // Frees a detached object that was never placed (a template that failed to load).
    void DiscardDetached(SceneObject* object);

    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroys the object after delay seconds of scaled time.
    void Destroy(SceneObject* object, float delaySeconds);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // By slash path from a root: "Canvas/Panel/Button".
    SceneObject* FindObject(std::string_view path) const;
    // The first live object with this name anywhere (active or not), depth first.
    SceneObject* FindObjectByName(std::string_view name) const;

    template <class T> T* FindFirstActive() const;
    template <class T> int CountAll() const;
    template <class T> std::vector<T*> FindAll(bool includeInactive) const;

    // Scenes: loading by name happens at the start of the next frame. Every root object not
    // marked persistent is destroyed, then the scene's objects are created; a scene that
    // fails to load (logged) leaves the current one as it is.
    void LoadScene(std::string name);
    // Immediate load (start-up and tests); false when the file failed to load (logged).
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool scenePending() const { return scenePending_; }
    // Carries out a LoadScene asked for; false when none was asked for or it failed.
    bool ProcessPendingSceneLoad();
    // The scene whose asked-for load failed last; empty once a later one loads.
    const std::string& failedScene() const { return failedScene_; }

    RoutineScheduler& routines() { return routines_; }

    // Frame passes, called by the main loop in this order.
    void RunFixedUpdate();
    void RunUpdate(); // Start for new components, then Update
    void RunLateUpdate();
    void RunGUI();
    void BroadcastFocus(bool focused);
    void EndFrame(); // delayed destroys that came due, then frees everything destroyed

    // Components in creation order (destroyed ones stay until the frame ends).
    const std::vector<Component*>& allComponents() const { return components_; }
    size_t objectCount() const { return objects_.size(); }

private:
    friend class SceneObject;
    void RegisterComponent(Component* c);
    void DestroyTree(SceneObject* object);
    void DestroyComponentNow(Component* c);
    void AddRoot(SceneObject* object, int index = -1);
    void RemoveRoot(SceneObject* object);
    void VisitAll(const std::function<bool(SceneObject*)>& f) const;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;
    // Per-hook lists: only components that override the hook are walked each frame.
    std::vector<Component*> starters_, updaters_, lateUpdaters_, fixedUpdaters_, guiDrawers_;
    bool sweepNeeded_ = false;
    std::vector<SceneObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct DelayedDestroy { Handle<SceneObject> object; double at; };
    std::vector<DelayedDestroy> delayed_;
    RoutineScheduler routines_;
    std::string sceneName_;
    std::string pendingScene_;
    std::string failedScene_;
    bool scenePending_ = false;
};

template <class T>
T* World::FindFirstActive() const {
    T* found = nullptr;
    VisitAll([&](SceneObject* o) {
        if (!o->activeInHierarchy()) return true;
        for (auto& c : o->components())
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) { found = t; return false; }
        return true;
    });
    return found;
}

template <class T>
int World::CountAll() const {
    int n = 0;
    VisitAll([&](SceneObject* o) {
        for (auto& c : o->components())
            if (!c->destroyed() && dynamic_cast<T*>(c.get())) ++n;
        return true;
    });
    return n;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    VisitAll([&](SceneObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return true;
        for (auto& c : o->components())
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

// Shorthands on the current world.
inline SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr) {
    return World::Current()->CreateObject(std::move(name), parent);
}
void Destroy(SceneObject* object);
void Destroy(Component* component);
void Destroy(SceneObject* object, float delaySeconds);

} // namespace eng
