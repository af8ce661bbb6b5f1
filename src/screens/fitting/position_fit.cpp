/*
 * Keeps an element's share of a resized canvas: Awake hands the component to the named canvas
 * control, and Rebuild multiplies the current position, so a second call would scale it again.
 * Leaving goes through a handle that may be empty.
 */
#include "screens/fitting/position_fit.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "screens/fitting/canvas_control_manager.h"

void PositionFit::Awake() {
    eng::Transform* t = transform();
    _rt = t && t->isRectTransform() ? static_cast<eng::RectTransform*>(t) : nullptr;
    if (CanvasControl* cc = CanvasControlManager::Instance().FindControl(kControlName)) {
        cc->Register(this);
        _control = cc;
    }
}

void PositionFit::Rebuild(eng::Vec2 ratio) {
    if (!_rt) return;
    eng::Vec2 p = _rt->anchoredPosition();
    _rt->SetAnchoredPosition({ratio.x * p.x, ratio.y * p.y});
}

void PositionFit::OnDestroy() {
    if (CanvasControl* cc = _control.get()) cc->UnRegister(this);
}

ENG_COMPONENT(PositionFit);
