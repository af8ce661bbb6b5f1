#pragma once
// Sandbox arena: a turning barrel whose line runs to what its ray cast hits.
#include "engine/anim/line_renderer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class SandboxBarrel : public eng::Component {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("turnSpeed", &SandboxBarrel::turnSpeed_);
        r.Field("line", &SandboxBarrel::line_);
    }
    void Update() override;

private:
    float turnSpeed_ = 45; // degrees per second
    eng::Handle<eng::LineRenderer> line_;
};
