/*
 * Stores only local values and works out world ones on demand by recursing through the parents, so
 * nothing has to be refreshed below a moved object. World setters convert into the parent's space
 * and end in the local setters, whose Touch() call keeps the change counters right. The hierarchy
 * itself belongs to SceneObject, to which the parent and child calls are passed on. The registrar
 * at the end makes the type loadable from scene data.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace eng {

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quat q) {
    // Inverse transforms and composed rotations expect a unit quaternion, so it is normalized on
    // the way in.
    localRotation_ = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

float Transform::zRadians() const {
    Vec3 x = rotation() * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

Transform* Transform::parent() const {
    SceneObject* o = sceneObject();
    return o && o->parent() ? o->parent()->transform() : nullptr;
}

// Scale, then rotation, then translation, then the same in each ancestor. With position (10, 0,
// 0), scale 2 and no rotation, the point (1, 0, 0) becomes (12, 0, 0).
Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    Transform* pt = parent();
    return pt ? pt->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down: the ancestors first, then translation, rotation and
// scale, so 12 in that example gives (12 - 10) / 2 = 1.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    Transform* pt = parent();
    Vec3 inParent = pt ? pt->InverseTransformPoint(w) : w;
    Vec3 v = localRotation_.Inverse() * (inParent - localPosition_);
    // A zero scale flattens the axis and has no inverse; the result is 0 there instead of
    // infinity.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    Transform* pt = parent();
    return pt ? pt->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 w) {
    Transform* pt = parent();
    SetLocalPosition(pt ? pt->InverseTransformPoint(w) : w);
}

Quat Transform::rotation() const {
    Transform* pt = parent();
    return pt ? pt->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    Transform* pt = parent();
    SetLocalRotation(pt ? pt->rotation().Inverse() * q : q);
}

// Multiplies the scales along the chain and ignores rotation, so it is only approximate below a
// rotated object whose ancestors scale unevenly.
Vec3 Transform::lossyScale() const {
    Transform* pt = parent();
    return pt ? pt->lossyScale() * localScale_ : localScale_;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (SceneObject* o = sceneObject()) o->SetParent(p ? p->sceneObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    SceneObject* o = sceneObject();
    return o ? int(o->children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* o = sceneObject();
    if (!o || index < 0 || index >= int(o->children().size())) return nullptr;
    return o->children()[size_t(index)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    SceneObject* o = sceneObject();
    SceneObject* f = o ? o->Find(path) : nullptr;
    return f ? f->transform() : nullptr;
}

} // namespace eng

namespace eng {
namespace {
struct TransformRegistrar {
    TransformRegistrar() {
        auto info = std::make_unique<TypeInfo>();
        Reflector<Transform> r(info->record);
        r.Property<Vec3>("position", [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
        r.Property<Quat>("rotation", [](Transform& t, Quat q) { t.SetLocalRotation(q); });
        info->record.fields.push_back({"scale", [](void* self, const Json& j, LoadContext& ctx) {
            auto& t = *static_cast<Transform*>(self);
            // A number scales all three axes, so 2 gives (2, 2, 2). A pair leaves Z at 1, so [2,
            // 3] gives (2, 3, 1). Anything else must load as a Vec3, and on failure the scale
            // stays untouched.
            if (j.is_number()) {
                float s = j.get<float>();
                t.SetLocalScale({s, s, s});
                return true;
            }
            Vec3 v{1, 1, 1};
            if (j.is_array() && j.size() == 2) {
                Vec2 v2;
                if (!LoadVec2(j, v2, ctx)) return false;
                v = {v2.x, v2.y, 1};
            } else if (!LoadVec3(j, v, ctx)) {
                return false;
            }
            t.SetLocalScale(v);
            return true;
        }});
        info->record.name = "Transform";
        info->type = typeid(Transform);
        info->factory = [] { auto t = std::make_unique<Transform>(); t->SetHookMask(0); return std::unique_ptr<Component>(std::move(t)); };
        info->self = [](Component* c) -> void* { return static_cast<Transform*>(c); };
        info->isTransform = true;
        TypeRegistry::Add(std::move(info));
    }
};
// Constructed during static initialization, so the type registers itself without a call from
// elsewhere.
const TransformRegistrar s_transformRegistrar;
} // namespace
} // namespace eng
