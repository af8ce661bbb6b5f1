#pragma once
// The launch scene's start-up: frame rate, screen kept awake, platform sign-in and product
// query, analytics; then the logo for a moment and the main scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class SceneObject;
}

class LaunchLogic : public eng::Component {
public:
    static constexpr const char* kMainScene = "Main";

    template <class R> static void Reflect(R& r) {
        r.Field("_logo", &LaunchLogic::_logo);
        r.Field("_logoDelay", &LaunchLogic::_logoDelay);
    }

    void Awake() override;
    void Start() override;

    float LogoDelay() const { return _logoDelay; }

private:
    eng::Routine ShowLogo();

    eng::Handle<eng::SceneObject> _logo;
    float _logoDelay = 2;
};
