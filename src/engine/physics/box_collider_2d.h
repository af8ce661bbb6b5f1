#pragma once
// A box collider of a given size, centred on the offset, scaled by the object's scale.
#include "engine/physics/collider_2d.h"

namespace eng {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    template <class R> static void Reflect(R& r) {
        Collider2D::Reflect(r);
        r.Field("size", &BoxCollider2D::size_);
    }

protected:
    Shape BuildShape(Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
};

} // namespace eng
