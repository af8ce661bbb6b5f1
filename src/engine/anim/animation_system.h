#pragma once
// The engine module that advances clips, particles and tweens with the scaled frame time.
#include "engine/frame/engine.h"

namespace eng {

class AnimationSystem : public EngineSystem {
public:
    static constexpr int kOrder = 150;
    void OnAnimate(float dt) override;
};

} // namespace eng
