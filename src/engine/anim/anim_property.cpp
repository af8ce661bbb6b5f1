/*
 * Holds the table of animatable properties and fills in the basic ones: position, scale, z
 * rotation and the active flag. These are registered while static objects are initialised. A
 * lookup hands out a pointer to the table's own entry, so entries must keep their address.
 */
#include "engine/anim/anim_property.h"

#include <memory>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
// A static inside the function exists from the first call, so modules can register from their
// static initialisers in any order. Each property has its own allocation, so pointers from Find
// survive the growth of the vector.
std::vector<std::unique_ptr<AnimProperty>>& Table() {
    static std::vector<std::unique_ptr<AnimProperty>> t;
    return t;
}

// Brings an angle into the range above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
float Normalise180(float deg) {
    while (deg > 180) deg -= 360;
    while (deg <= -180) deg += 360;
    return deg;
}

const bool s_builtins = [] {
    AnimProperties::Register({"localPosition", 3,
        [](const SceneObject& o, float* v) {
            Vec3 p = o.transform()->localPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            return true;
        },
        [](SceneObject& o, const float* v) { o.transform()->SetLocalPosition({v[0], v[1], v[2]}); }});
    AnimProperties::Register({"localScale", 3,
        [](const SceneObject& o, float* v) {
            Vec3 s = o.transform()->localScale();
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            return true;
        },
        [](SceneObject& o, const float* v) { o.transform()->SetLocalScale({v[0], v[1], v[2]}); }});
    // Z rotation in degrees; keys may go past 360 for whole turns.
    AnimProperties::Register({"rotation", 1,
        [](const SceneObject& o, float* v) {
            v[0] = Normalise180(o.transform()->localEulerAngles().z);
            return true;
        },
        [](SceneObject& o, const float* v) {
            Vec3 e = o.transform()->localEulerAngles();
            // Only z is animated; x and y are read first and written back as they were.
            o.transform()->SetLocalEulerAngles({e.x, e.y, v[0]});
        }});
    AnimProperties::Register({"active", 1,
        [](const SceneObject& o, float* v) {
            v[0] = o.activeSelf() ? 1.0f : 0.0f;
            return true;
        },
        [](SceneObject& o, const float* v) { o.SetActive(v[0] > 0.5f); }, true});
    return true;
}();
} // namespace

namespace AnimProperties {
void Register(AnimProperty property) {
    // Replacing writes into the existing object, so pointers already handed out see the new
    // property.
    for (auto& p : Table())
        if (p->name == property.name) {
            *p = std::move(property);
            return;
        }
    Table().push_back(std::make_unique<AnimProperty>(std::move(property)));
}

const AnimProperty* Find(std::string_view name) {
    for (auto& p : Table())
        if (p->name == name) return p.get();
    return nullptr;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& p : Table()) out.push_back(p->name);
    return out;
}
} // namespace AnimProperties

} // namespace eng
