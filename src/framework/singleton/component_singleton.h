#pragma once
// Shared body of SceneSingleton<T> and PersistentSingleton<T>: a component that is the one
// reachable T in the loaded scenes. Instance() finds the first active T, or creates one on a
// new object named after T's full name; once any T component is destroyed the type is shut
// down and Instance() stays empty for the rest of the process.
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/singleton/type_full_name.h"

namespace Zeph::Common::Singleton::detail {

template <typename T, bool Persistent>
class ComponentSingleton : public eng::Component {
public:
    // The instance, found or created; nullptr once the type has shut down (or when there is
    // no world to look in).
    static T* Instance() { return GetInstance(); }

    static T* GetInstance() {
        // Recursive: the creation hook of a persistent singleton reads Instance() itself.
        std::lock_guard<std::recursive_mutex> guard(Lock());
        const bool known = _instance.get() != nullptr;
        T* found = FindInstance();
        eng::World* world = eng::World::Current();
        if (found || _applicationIsQuitting || !world) {
            if (found && !known && world && world->template CountAll<T>() >= 2)
                eng::Log::Error("場景中有多於一個的單例, Type: " + FullTypeName<T>());
            return found;
        }
        eng::SceneObject* object = world->CreateObject(FullTypeName<T>());
        T* created = object->AddComponent<T>();
        _instance = created;
        return created;
    }

    // The instance found in the loaded scenes, never created: null when there is none.
    static T* FindInstance() {
        if (_applicationIsQuitting) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (T* ready = _instance.get()) return ready;
        eng::World* world = eng::World::Current();
        if (!world) return nullptr;
        T* found = world->template FindFirstActive<T>();
        if (found) _instance = found;
        return found;
    }

    // The instance if one has been found or created and the type is not shut down; never
    // looks or creates.
    static T* InstanceIfCreated() { return _applicationIsQuitting ? nullptr : _instance.get(); }

    // True once a T component has been destroyed.
    static bool IsShutDown() { return _applicationIsQuitting; }

    // Tests only: forget the instance and lift the shutdown so the next test starts fresh.
    static void ResetForTesting() {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        _applicationIsQuitting = false;
        _instance.Reset();
    }

    // Prepares the instance's data; nothing calls it automatically.
    void Init() { OnInit(); }

    eng::SceneObject* CacheSceneObject() {
        if (!_cacheSceneObject) _cacheSceneObject = sceneObject();
        return _cacheSceneObject.get();
    }
    eng::Transform* CacheTransform() {
        if (!_cacheTransform) _cacheTransform = transform();
        return _cacheTransform.get();
    }

    void Awake() final {
        if constexpr (Persistent) {
            // Marks the instance's object, which is this one unless this is a duplicate.
            if (T* instance = Instance()) {
                eng::SceneObject* object = instance->sceneObject();
                // Only roots survive a scene load.
                if (object->parent()) object->SetParent(nullptr, true);
                object->SetPersistent(true);
            }
        }
        OnAwake();
    }
    void Start() final { OnStart(); }
    void OnDestroy() final {
        _applicationIsQuitting = true;
        OnDestroyed();
    }

protected:
    ComponentSingleton() = default;

    virtual void OnStart() {}
    virtual void OnAwake() {}
    virtual void OnInit() {}
    // Work of a derived type when its component is destroyed (the shutdown is already set).
    virtual void OnDestroyed() {}

private:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }

    eng::Handle<eng::SceneObject> _cacheSceneObject;
    eng::Handle<eng::Transform> _cacheTransform;

    // A handle, so an instance freed with its world (tests) reads empty instead of dangling.
    inline static eng::Handle<T> _instance;
    inline static bool _applicationIsQuitting = false;
};

} // namespace Zeph::Common::Singleton::detail
