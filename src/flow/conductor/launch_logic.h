#pragma once
// The launch scene's start-up: frame rate, screen kept awake, platform sign-in and product
// query, analytics; then the logo for a moment and the main scene. When the main scene cannot
// be loaded the launch screen says so (a headless run stops with an error code instead).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class SceneObject;
}

class LaunchLogic : public eng::Component {
public:
    static constexpr const char* kMainScene = "Main";
    // Shown on the launch screen when the main scene cannot be loaded.
    static constexpr const char* kLoadErrorText = "The game data could not be loaded.\nPlease reinstall the game.";

    template <class R> static void Reflect(R& r) {
        r.Field("_logo", &LaunchLogic::_logo);
        r.Field("_logoDelay", &LaunchLogic::_logoDelay);
    }

    void Awake() override;
    void Start() override;

    float LogoDelay() const { return _logoDelay; }

private:
    eng::Routine ShowLogo();
    void ShowLoadError();

    eng::Handle<eng::SceneObject> _logo;
    float _logoDelay = 2;
};
