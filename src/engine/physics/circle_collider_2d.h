#pragma once
// A circle collider; its radius scales with the larger of the object's X and Y scale.
#include "engine/physics/collider_2d.h"

namespace eng {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    template <class R> static void Reflect(R& r) {
        Collider2D::Reflect(r);
        r.Field("radius", &CircleCollider2D::radius_);
    }

protected:
    Shape BuildShape(Vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace eng
