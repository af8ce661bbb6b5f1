#pragma once
// The one cannon kind: draws its aiming line every frame and fires one shell at a time.
#include "arena/base_cannon.h"
#include "engine/anim/line_renderer.h"

class SingleCannon : public BaseCannon {
public:
    CannonType cannonType() const override { return CannonType::Single; }
    void Showed() override;
    void Hide() override;
    void OnUpdate(float dt) override;
    void OnFire() override;
    // A ray from the muzzle along its up direction; the line runs to what it meets.
    void SetFireLine(bool useRay = true);

    eng::Transform* MuzzleTF() const { return _muzzleTF.get(); }
    eng::LineRenderer* FireLine() const { return _lR.get(); }

    template <class R> static void Reflect(R& r) {
        BaseCannon::Reflect(r);
        r.Field("_muzzleTF", &SingleCannon::_muzzleTF);
    }

protected:
    void OnAwake() override;

private:
    eng::Handle<eng::Transform> _muzzleTF;
    eng::Handle<eng::LineRenderer> _lR;
};
