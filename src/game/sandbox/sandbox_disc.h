#pragma once
// Sandbox arena: a kinematic disc drifting to the centre, coming back at the edge.
#include "engine/core/component.h"
#include "engine/core/math.h"

class SandboxDisc : public eng::Component {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("speed", &SandboxDisc::speed_);
        r.Field("center", &SandboxDisc::center_);
        r.Field("reach", &SandboxDisc::reach_);
    }
    void Start() override;
    void Update() override;

private:
    void Aim();
    float speed_ = 1;
    eng::Vec2 center_;
    eng::Vec2 reach_{4, 2}; // half extents of where discs come back
};
