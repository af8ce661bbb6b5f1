#pragma once
// For a button that leads to the power-up screen (the menu's, the stage-complete panel's):
// shows its marker while the banked coins buy at least one power-up below its limit.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/message/message.h"

namespace eng {
class SceneObject;
}

class PowerUpTip : public eng::Component {
public:
    // Any power-up of the cannon in use affordable and below its limit.
    static bool AnyAffordable();

    void SetMarker(eng::SceneObject* marker);
    void UpdateTip();
    void OnChanged(Zeph::Message& message);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R& r) { r.Field("_marker", &PowerUpTip::_marker); }

private:
    eng::Handle<eng::SceneObject> _marker;
    bool _listening = false;
};
