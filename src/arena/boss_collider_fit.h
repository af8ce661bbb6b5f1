#pragma once
// Stretches one of the boss's wall colliders with the arena canvas, so the walls close the
// arena on every screen shape.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "screens/fitting/icc_obj.h"

namespace eng {
class BoxCollider2D;
}

class BossColliderFit : public eng::Component, public ICCObj {
public:
    // Width times ratio.x, height times ratio.y.
    void Rebuild(eng::Vec2 ratio) override;

    // The control drops it when it is destroyed.
    void Awake() override;

private:
    eng::Handle<eng::BoxCollider2D> _collider;
};
