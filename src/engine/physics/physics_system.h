#pragma once
// The engine module that owns the 2D simulation and steps it at each fixed step.
#include "engine/frame/engine.h"
#include "engine/physics/physics_world.h"

namespace eng {

class PhysicsSystem : public EngineSystem {
public:
    static constexpr int kOrder = 100;
    PhysicsSystem() { PhysicsWorld::SetCurrent(&world_); }
    ~PhysicsSystem() override {
        if (PhysicsWorld::Current() == &world_) PhysicsWorld::SetCurrent(nullptr);
    }
    void OnFixedStep(float step) override { world_.Step(step); }
    PhysicsWorld& world() { return world_; }

private:
    PhysicsWorld world_;
};

} // namespace eng
