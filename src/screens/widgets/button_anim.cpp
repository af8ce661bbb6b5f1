/*
 * Animates the control's own transform while it is held. Awake remembers the rest pose and hooks
 * the pointer events; Down and Up both lead to Play, which cancels whatever is running and asks
 * SimpleAnimator for new animations based on that pose. The handles in _anims are the only link to
 * running animations, so a later press, stop or enable cancels through them.
 */
#include "screens/widgets/button_anim.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

void ButtonAnim::Awake() {
    _et = GetComponent<eng::PointerHooks>();
    _rt = transform();
    if (!transform()->isRectTransform())
        eng::Log::Warning("ButtonAnim on '" + sceneObject()->Path() + "' has no UI rectangle; it animates the transform");
    _originalScale = transform()->localScale();
    _originalRot = transform()->localRotation();
    eng::PointerHooks* hooks = _et.get();
    if (!hooks) {
        eng::Log::Warning("ButtonAnim on '" + sceneObject()->Path() + "' has no PointerHooks; presses are not seen");
        return;
    }
    // The hooks may outlive this component: call through a handle.
    eng::Handle<ButtonAnim> self(this);
    hooks->AddDown([self] {
        if (ButtonAnim* b = self.get()) b->Down();
    });
    hooks->AddUp([self] {
        if (ButtonAnim* b = self.get()) b->Up();
    });
}

void ButtonAnim::OnEnable() {
    ClearAnimAll();
    Reset();
}

void ButtonAnim::ClearAnimAll() {
    // If the animator does not exist, the handles are simply forgotten.
    if (!_anims.empty())
        if (SimpleAnimator* a = SimpleAnimator::InstanceIfCreated()) a->StopAnims(_anims);
    _anims.clear();
}

void ButtonAnim::Reset() {
    if (eng::Transform* t = _rt.get()) t->SetLocalScale(_originalScale);
}

void ButtonAnim::Stop() { ClearAnimAll(); }

void ButtonAnim::StopAndReset() {
    ClearAnimAll();
    Reset();
}

void ButtonAnim::Down() { Play(true); }

void ButtonAnim::Up() { Play(false); }

void ButtonAnim::Play(bool pressed) {
    if (Active) return;
    // Without this a quick release would leave the press and release animations both writing the
    // same transform.
    ClearAnimAll();
    SimpleAnimator* a = SimpleAnimator::Instance();
    eng::Transform* rt = _rt.get();
    if (!a || !rt) return;
    // All passes this test and the next, so it stores two handles; Scale and Rotate store one.
    if (_animType == ButtonAnimType::Scale || _animType == ButtonAnimType::All)
        _anims.push_back(pressed ? a->PlayButtonZoomIn(rt, _originalScale) : a->PlayButtonZoomOut(rt, _originalScale));
    if (_animType == ButtonAnimType::Rotate || _animType == ButtonAnimType::All)
        _anims.push_back(pressed ? a->PlayButtonRotate(rt, _originalRot, true) : a->PlayButtonRotate(rt, _originalRot));
}

ENG_COMPONENT(ButtonAnim);
