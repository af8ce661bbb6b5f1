#pragma once
// One decoration a RotateControl keeps turning: degrees per second about its own z axis,
// the sign giving the direction.
#include "engine/core/handle.h"
#include "engine/core/transform.h"

struct RotateObject {
    eng::Handle<eng::Transform> Target;
    float RotateSpeed = 0;

    template <class R> static void Reflect(R& r) {
        r.Field("Target", &RotateObject::Target);
        r.Field("RotateSpeed", &RotateObject::RotateSpeed);
    }
};
