#pragma once
// Base of the 2D colliders. A collider belongs to the Rigidbody2D on its object, or to a
// static body of its own when the object has none. Size, offset and material may change at
// run time; the collider follows its object's world position, Z rotation and scale.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial2D& material);
    // Collision filtering: this collider's category bits and the categories it meets.
    uint16_t category() const { return category_; }
    uint16_t mask() const { return mask_; }
    void SetFilter(uint16_t category, uint16_t mask);

    // The body it belongs to, or null when static (or not in the simulation).
    Rigidbody2D* attachedRigidbody() const;
    // The world point lies inside this collider.
    bool OverlapPoint(Vec2 worldPoint) const;

    template <class R> static void Reflect(R& r) {
        r.Field("offset", &Collider2D::offset_);
        r.Field("material", &Collider2D::material_);
        r.Field("category", &Collider2D::category_);
        r.Field("mask", &Collider2D::mask_);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The shape in body space for the object's world scale.
    struct Shape {
        bool circle = true;
        Vec2 center;
        float radius = 0;
        Vec2 halfExtents;
    };
    virtual Shape BuildShape(Vec2 scale) const = 0;

protected:
    // Applies a changed size to the live fixture.
    void Reshape();

    Vec2 offset_;
    PhysicsMaterial2D material_;
    uint16_t category_ = 0x0001;
    uint16_t mask_ = 0xFFFF;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Attach();
    void Detach();

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr; // the static body of a collider without a rigidbody
    Rigidbody2D* rigidbody_ = nullptr;
    Vec2 builtScale_{1, 1};
};

} // namespace eng
