#include "arena/single_cannon.h"

#include "arena/effect_manager.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"
#include "flow/player_data/res_manager.h"
#include "framework/helpers/two_d_helper.h"

ENG_COMPONENT(SingleCannon);

namespace {
// Where the line ends when the ray meets nothing (an open test arena): well off screen.
constexpr float kOpenLineLength = 30;
} // namespace

void SingleCannon::OnAwake() {
    if (eng::Transform* muzzle = _muzzleTF.get()) _lR = muzzle->sceneObject()->GetComponent<eng::LineRenderer>();
    if (eng::LineRenderer* line = _lR.get()) line->SetEnabled(false);
}

void SingleCannon::Showed() {
    if (eng::LineRenderer* line = _lR.get()) line->SetEnabled(true);
}

void SingleCannon::Hide() {
    if (eng::LineRenderer* line = _lR.get()) line->SetEnabled(false);
}

void SingleCannon::OnUpdate(float) { SetFireLine(true); }

void SingleCannon::SetFireLine(bool useRay) {
    eng::Transform* muzzle = _muzzleTF.get();
    eng::LineRenderer* line = _lR.get();
    if (!muzzle || !line) return;
    eng::Vec3 from = muzzle->position();
    eng::Vec3 up = muzzle->up();
    eng::Vec2 dir{up.x, up.y};
    // This end stands when the ray is off or meets nothing.
    eng::Vec3 to = from + up * kOpenLineLength;
    if (useRay) {
        eng::RaycastOptions options;
        options.skipOrigin = true;
        // The hit is a 2D point, so the line's end takes the muzzle's depth.
        if (eng::RaycastHit2D hit = eng::Physics2D::Raycast({from.x, from.y}, dir, options))
            to = {hit.point.x, hit.point.y, from.z};
    }
    line->SetPositions({from, to});
}

void SingleCannon::OnFire() {
    eng::Transform* muzzle = _muzzleTF.get();
    if (!muzzle) return;
    eng::Vec3 muzzlePos = muzzle->position();
    eng::Vec3 centre = transform()->position();
    eng::Vec2 dir = Zeph::TwoDHelper::GetDir({centre.x, centre.y}, {muzzlePos.x, muzzlePos.y});
    // Shrunk to nothing by its show or hide motion the muzzle sits on the centre: the barrel's
    // heading still says where the shell goes, and a shell always flies.
    if (!(dir.x * dir.x + dir.y * dir.y > 0.25f)) {
        eng::Vec3 up = muzzle->up();
        dir = eng::Vec2{up.x, up.y}.Normalized();
        if (!(dir.x * dir.x + dir.y * dir.y > 0.25f)) dir = {0, 1};
    }
    ResManager* res = ResManager::Instance();
    ShellManager* shells = ShellManager::Instance();
    if (res && shells) {
        // Shells live under their registry so that clearing or pausing the arena finds them.
        res->SetShellParent(shells->sceneObject());
        if (eng::SceneObject* object = res->CreateShell(muzzlePos))
            if (Shell* shell = object->GetComponent<Shell>()) shell->Setup(_level, dir);
    }
    eng::Quat rot = _barrelTF ? _barrelTF->rotation() : eng::Quat{};
    EffectManager::CreateEffectCannonFire(muzzlePos, rot, muzzle->sceneObject());
}
