/*
 * Turns the object about Z each frame and redraws its line along the up axis, from its own
 * position to the first thing in the way.
 */
#include "game/sandbox/sandbox_barrel.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_2d.h"

ENG_COMPONENT(SandboxBarrel);

void SandboxBarrel::Update() {
    eng::Vec3 e = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({e.x, e.y, e.z + turnSpeed_ * eng::Time::deltaTime()});
    // Without a line the barrel still turns and only the ray cast is skipped.
    if (!line_) return;
    eng::Vec2 from = transform()->position().xy();
    eng::Vec2 dir = transform()->up().xy();
    eng::RaycastOptions o;
    o.skipOrigin = true; // the barrel's own base
    o.maxDistance = 30;
    auto hit = eng::Physics2D::Raycast(from, dir, o);
    // A miss draws the full 30 units.
    eng::Vec2 to = hit ? hit.point : from + dir * o.maxDistance;
    line_->SetPositions({eng::Vec3(from), eng::Vec3(to)});
}
