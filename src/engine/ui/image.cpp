/*
 * Sizes an image's rect to its sprite, on request or on waking.
 */
#include "engine/ui/image.h"

#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    Sprite* s = sprite();
    if (!rt || !s) return;
    // Anchors are joined first so that sizeDelta is the size itself.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->nativeSize());
}

void Image::Awake() {
    if (nativeSizeOnAwake_) SetNativeSize();
}

ENG_COMPONENT(Image);

} // namespace eng
