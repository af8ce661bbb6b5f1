#pragma once
// What a component learns of a collision that began in the last physics step.
#include "engine/core/math.h"

namespace eng {

class SceneObject;
class Component;

struct Collision2D {
    SceneObject* other = nullptr;      // the object hit; alive during the call
    Component* otherCollider = nullptr;
    Component* collider = nullptr;     // this side's collider
    Vec2 point;                        // first contact point, world units
    Vec2 normal;                       // points from the other collider towards this one
};

} // namespace eng
