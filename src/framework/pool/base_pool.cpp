/*
 * Keeps idle objects in a vector whose back is the top of the stack, holding handles rather than
 * owning the objects. Awake enters the pool in the shared registry, and because names are compared
 * at lookup, Setup can name it afterwards. Pushing, shrinking and printing all work on that one
 * vector.
 */
#include "framework/pool/base_pool.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "framework/pool/pool_manager.h"

namespace Zeph::Common::Pool {

void BasePool::Awake() { PoolManager::RegisterPool(this); }

void BasePool::Setup(const std::string& name, int limit) {
    _name = name;
    _limit = limit;
}

bool BasePool::PushObject(eng::Object* obj) {
    eng::Handle<eng::Object> h(obj);
    if (std::find(_objs.begin(), _objs.end(), h) != _objs.end()) return false;
    // With a limit of 2 and two objects held, a third push returns false; a limit of zero or less
    // refuses every push.
    if (Count() >= _limit) return false;
    _objs.push_back(h);
    return true;
}

void BasePool::SetLimit(int limit) {
    // Resizing cuts from the back: five held and a new limit of 3 leaves the first three. Negative
    // limits are clamped because size_t would turn them into a huge size.
    if (limit < _limit && Count() > std::max(limit, 0)) _objs.resize(size_t(std::max(limit, 0)));
    _limit = limit;
}

eng::Transform* BasePool::CacheTransform() {
    if (!_cacheTransform) _cacheTransform = transform();
    return _cacheTransform.get();
}

std::string ObjectText(const eng::Object* object) {
    if (!object || !object->IsAlive()) return "null";
    if (auto* o = dynamic_cast<const eng::SceneObject*>(object)) return o->name();
    if (auto* c = dynamic_cast<const eng::Component*>(object)) {
        const eng::TypeInfo* type = eng::TypeRegistry::Of(c);
        return c->name() + " (" + (type ? type->name() : std::string("Component")) + ")";
    }
    return "Object";
}

std::string BasePool::ToString() const {
    std::string list;
    for (size_t i = 0; i < _objs.size(); ++i) {
        if (i) list += ", ";
        list += ObjectText(_objs[i].get());
    }
    return "[Count : " + std::to_string(Count()) + ", List : [" + list + "]";
}

} // namespace Zeph::Common::Pool

using Zeph::Common::Pool::BasePool;
ENG_COMPONENT(BasePool);
