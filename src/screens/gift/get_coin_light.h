#pragma once
// A spark on the coin page: rises until its own clip ends, then goes.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class RectTransform;
}

class GetCoinLight : public eng::Component {
public:
    static constexpr float kRiseSpeed = 500.0f; // canvas units a second

    // End of the spark's clip.
    void OnAnimationFinished();
    void Awake() override;
    void Update() override;
    template <class R> static void Reflect(R& r) {
        r.Method("OnAnimationFinished", &GetCoinLight::OnAnimationFinished);
    }

private:
    eng::Handle<eng::RectTransform> _rt;
};
