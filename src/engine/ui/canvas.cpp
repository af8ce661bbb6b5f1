/*
 * Keeps root canvases fitted to the screen. Awake enters each canvas in a shared list of handles,
 * and RefreshAll drops the dead ones and refreshes those that are active. Refresh writes only
 * values that differ, and leaves nested canvases alone.
 */
#include "engine/ui/canvas.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
std::vector<Handle<Canvas>>& All() {
    static std::vector<Handle<Canvas>> v;
    return v;
}
} // namespace

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

// Disabled canvases further up do not count, so turning off an outer canvas makes the inner one a
// root.
bool Canvas::isRootCanvas() const {
    SceneObject* o = sceneObject();
    for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// A screen 540 pixels wide gives 0.5.
float Canvas::scaleFactor() const { return float(Screen::width()) / kReferenceWidth; }
Vec2 Canvas::canvasSize() const { return CanvasSizeFor(Screen::width(), Screen::height()); }

void Canvas::SetRenderMode(RenderMode mode) {
    // The transform keeps its place either way; only what it follows changes.
    renderMode_ = mode;
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    Vec2 size = canvasSize();
    if (rt->anchorMin() != Vec2{0.5f, 0.5f}) rt->SetAnchorMin({0.5f, 0.5f});
    if (rt->anchorMax() != Vec2{0.5f, 0.5f}) rt->SetAnchorMax({0.5f, 0.5f});
    if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    Vec3 scale = Vec3{1, 1, 1} / kCanvasUnitsPerWorldUnit;
    Transform* parent = rt->parent();
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // A zero parent scale cannot be undone, so the wanted scale is kept as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // Divides out the parent's scale to fix the world scale: 0.01 under a parent scaled by 2 needs
    // a local 0.005.
    Vec3 local{div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)};
    if (rt->localScale() != local) rt->SetLocalScale(local);
    // A world-space canvas is placed once, on its first refresh, and then stays; the other mode
    // follows the camera at every refresh.
    if (renderMode_ == RenderMode::ScreenSpaceCamera || !placed_) {
        Camera* cam = Camera::main();
        Vec3 at = cam && cam->transform() ? cam->transform()->position() : Vec3{};
        at.z = 0;
        Vec3 now = rt->position();
        if (Vec3::Distance(now, at) > 1e-6f) rt->SetPosition(at);
        if (rt->rotation() != Quat{}) rt->SetRotation({});
        placed_ = true;
    }
}

void Canvas::RefreshAll() {
    auto& v = All();
    size_t n = 0;
    // Moves live handles to the front in their old order, then cuts off the rest.
    for (auto& h : v)
        if (h) v[n++] = h;
    v.resize(n);
    for (auto& h : v)
        if (h->isActiveAndEnabled()) h->Refresh();
}

void Canvas::Awake() {
    if (!rectTransform())
        Log::Warning("Canvas on '" + sceneObject()->Path() + "' needs a RectTransform; it draws nothing");
    All().push_back(this);
}

// Fits the canvas at once instead of waiting for the next RefreshAll.
void Canvas::OnEnable() { Refresh(); }

ENG_COMPONENT(Canvas);

} // namespace eng
