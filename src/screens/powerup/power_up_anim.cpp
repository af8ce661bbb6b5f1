/*
 * Scales and fades its object each time it is enabled, and partway through tells the PowerUpButton
 * above it to apply the purchase. OnEnable starts the tweens and two timers and keeps their
 * handles in _anims; OnDisable stops them all. _fired is reset on each enable, so one run reaches
 * the row at most once.
 */
#include "screens/powerup/power_up_anim.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "screens/powerup/power_up_button.h"

void PowerUpAnim::OnEnable() {
    _fired = false;
    SimpleAnimator* anim = SimpleAnimator::Instance();
    if (!anim) {
        // Without the animator the purchase still goes through.
        Fire();
        sceneObject()->SetActive(false);
        return;
    }
    transform()->SetLocalScale({_startScale, _startScale, 1});
    _anims.push_back(anim->PlayScaleAnim(transform(), {_endScale, _endScale, 1}, _length, 0, TimeType::UnScale));
    if (eng::CanvasGroup* group = sceneObject()->GetComponent<eng::CanvasGroup>()) {
        group->alpha = 1;
        _anims.push_back(anim->PlayAlphaAnim(group, 0, _length, 0, TimeType::UnScale));
    }
    // With the default times the purchase lands at 0.2 s and the object hides at 0.45 s.
    _anims.push_back(anim->PlayDelayAnim(_eventTime, TimeType::UnScale, [this] { Fire(); }));
    _anims.push_back(anim->PlayDelayAnim(_length, TimeType::UnScale, [this] { sceneObject()->SetActive(false); }));
}

void PowerUpAnim::OnDisable() {
    // This also cancels a Fire timer that has not run yet, so a burst disabled before _eventTime
    // buys nothing.
    if (SimpleAnimator* anim = SimpleAnimator::InstanceIfCreated()) anim->StopAnims(_anims);
    _anims.clear();
}

void PowerUpAnim::Fire() {
    if (_fired) return;
    _fired = true;
    eng::SceneObject* parent = sceneObject()->parent();
    PowerUpButton* row = parent ? parent->GetComponentInParent<PowerUpButton>(true) : nullptr;
    if (!row) {
        eng::Log::Error("PowerUpAnim '" + sceneObject()->Path() + "': no power-up row above it");
        return;
    }
    row->OnPowerUpFrame();
}

ENG_COMPONENT(PowerUpAnim);
