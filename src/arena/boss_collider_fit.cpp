/*
 * Finds the box collider beside it on waking and registers with the "GameElement" canvas control,
 * whose fitting ratio then scales the box.
 */
#include "arena/boss_collider_fit.h"

#include "engine/core/reflection.h"
#include "engine/physics/box_collider_2d.h"
#include "screens/fitting/canvas_control_manager.h"

ENG_COMPONENT(BossColliderFit);

void BossColliderFit::Awake() {
    _collider = GetComponent<eng::BoxCollider2D>();
    if (CanvasControl* cc = CanvasControlManager::Instance().FindControl("GameElement")) cc->Register(this);
}

void BossColliderFit::Rebuild(eng::Vec2 ratio) {
    if (eng::BoxCollider2D* box = _collider.get()) {
        const eng::Vec2 s = box->size();
        // Scales the current size, so ratios multiply: width 10 becomes 12 at 1.2, then 18 at 1.5.
        box->SetSize({s.x * ratio.x, s.y * ratio.y});
    }
}
