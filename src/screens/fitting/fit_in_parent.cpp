/*
 * Fits once at Start and again whenever LateUpdate sees a new parent size. Each fit starts from
 * the scale the object first had, so repeated fits do not add up.
 */
#include "screens/fitting/fit_in_parent.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace {

eng::RectTransform* AsRect(eng::Transform* t) {
    return t && t->isRectTransform() ? static_cast<eng::RectTransform*>(t) : nullptr;
}

// The largest k for which the pivot's offset `extent` * k stays within `room`.
float Limit(float room, float extent) { return extent > 0 ? room / extent : 1.0f; }

} // namespace

// The child rect is relative to its pivot, so each side gives its own limit and the smallest wins.
// A child reaching 1000 below a pivot at 0, in a parent reaching 810 down with margin 24, gets 786
// / 1000 = 0.786.
float FitInParent::ScaleFor(eng::Rect child, eng::Vec2 pivotPoint, eng::Rect parent, float margin) {
    float k = 1;
    k = std::min(k, Limit(pivotPoint.x - parent.x - margin, -child.x));
    k = std::min(k, Limit(parent.x + parent.width - margin - pivotPoint.x, child.x + child.width));
    k = std::min(k, Limit(pivotPoint.y - parent.y - margin, -child.y));
    k = std::min(k, Limit(parent.y + parent.height - margin - pivotPoint.y, child.y + child.height));
    return std::clamp(k, 0.1f, 1.0f); // a pivot outside the room still leaves something to see
}

void FitInParent::Start() { Fit(); }

void FitInParent::LateUpdate() {
    eng::RectTransform* parent = AsRect(transform()->parent());
    if (parent && parent->rect().size() != _fittedFor) Fit();
}

void FitInParent::Fit() {
    eng::RectTransform* self = AsRect(transform());
    eng::RectTransform* parent = self ? AsRect(self->parent()) : nullptr;
    if (!parent) return;
    // Taken once: reading the scale again would pick up an earlier reduction, and the object could
    // not grow back with its parent.
    if (!_baseTaken) {
        _baseScale = self->localScale();
        _baseTaken = true;
    }
    const eng::Rect own = self->rect();
    const eng::Rect scaled{own.x * _baseScale.x, own.y * _baseScale.y, own.width * _baseScale.x,
                           own.height * _baseScale.y};
    const eng::Vec3 at = self->localPosition();
    const float k = ScaleFor(scaled, {at.x, at.y}, parent->rect(), margin);
    self->SetLocalScale({_baseScale.x * k, _baseScale.y * k, _baseScale.z});
    _fittedFor = parent->rect().size();
}

ENG_COMPONENT(FitInParent);
