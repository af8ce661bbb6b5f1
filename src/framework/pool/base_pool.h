#pragma once
// A bounded stack of idle objects kept for reuse. The pool only holds references: the code
// that pushes and pops activates, deactivates and re-parents the objects. Offer an object with
// PushObject (deactivate it if accepted, destroy it if not); PopObject hands back the most
// recently pushed one, or nothing, in which case the caller creates a new one.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace Zeph::Common::Pool {

class BasePool : public eng::Component {
public:
    static constexpr int kDefaultLimit = 30;

    template <class R>
    static void Reflect(R& r) {
        r.Field("_name", &BasePool::_name);
        r.Field("_limit", &BasePool::_limit);
    }

    // Registers the pool with PoolManager.
    void Awake() override;

    void Setup(const std::string& name) { Setup(name, kDefaultLimit); }
    void Setup(const std::string& name, int limit);
    void SetName(const std::string& name) { _name = name; }
    const std::string& PoolName() const { return _name; }
    int Count() const { return int(_objs.size()); }
    int Limit() const { return _limit; }

    // False when the object is already held or the pool is full.
    bool PushObject(eng::Object* obj);
    template <class T>
    void PushObjects(const std::vector<T*>& objs) {
        for (T* o : objs) PushObject(o);
    }
    // Removes the most recently pushed object and returns it if it is a live T; nullptr when
    // the pool is empty, the object is not a T (it is dropped all the same) or it was
    // destroyed while held.
    template <class T>
    T* PopObject() {
        if (_objs.empty()) return nullptr;
        eng::Handle<eng::Object> last = _objs.back();
        _objs.pop_back();
        return dynamic_cast<T*>(last.get());
    }
    // Keeps the oldest `limit` idle objects when the capacity shrinks; the rest are dropped
    // from the pool untouched.
    void SetLimit(int limit);
    void Clear() { _objs.clear(); }
    bool CompareName(const std::string& name) const { return _name == name; }
    eng::Transform* CacheTransform();

    // "[Count : 2, List : [Sound, Sound (AudioSource)]" — each object's own text: a scene
    // object's name, a component's "object name (type)", "null" once destroyed.
    std::string ToString() const;

private:
    std::string _name = "Pool";
    std::vector<eng::Handle<eng::Object>> _objs; // oldest first
    int _limit = kDefaultLimit;
    eng::Handle<eng::Transform> _cacheTransform;
};

// The text the pool writes for one held object.
std::string ObjectText(const eng::Object* object);

} // namespace Zeph::Common::Pool

namespace Zeph {
using Common::Pool::BasePool;
} // namespace Zeph
