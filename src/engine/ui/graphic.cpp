/*
 * Gives a graphic its rect transform, or null when its object has another kind of transform.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

} // namespace eng
