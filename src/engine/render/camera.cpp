/*
 * Maps world points to screen pixels and back, and picks the camera whose view applies. Cameras
 * join a shared list of handles when enabled and leave it when disabled, so main() finds the one
 * enabled earliest. A view is rebuilt from the camera's position and the screen size on each
 * request, and both conversions draw their scale from it.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"

namespace eng {

namespace {
std::vector<Handle<Camera>>& Enabled() {
    static std::vector<Handle<Camera>> cams;
    return cams;
}
} // namespace

Vec2 CanvasSizeFor(int w, int h) {
    // Sides below 1 count as 1, so a zero-sized screen cannot divide by zero.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return {kReferenceWidth, kReferenceWidth * float(h) / float(w)};
}

Vec2 View::WorldToScreen(Vec3 w) const {
    float ppu = pixelsPerUnit();
    // World y grows upwards and screen y downwards, hence the minus: with 1080x1920 centred on the
    // origin, (1, 1) lands on (640, 860).
    return {screenWidth * 0.5f + (w.x - center.x) * ppu, screenHeight * 0.5f - (w.y - center.y) * ppu};
}

Vec3 View::ScreenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    return {center.x + (s.x - screenWidth * 0.5f) / ppu, center.y - (s.y - screenHeight * 0.5f) / ppu, 0};
}

View View::At(Vec2 center, int w, int h) {
    View v;
    v.center = center;
    v.screenWidth = float(std::max(w, 1));
    v.screenHeight = float(std::max(h, 1));
    // A 540x960 screen has a canvas 1920 high, so this is 9.6 and one world unit covers 50 pixels.
    v.halfHeight = CanvasSizeFor(w, h).y / (2 * kCanvasUnitsPerWorldUnit);
    return v;
}

View View::Main() {
    if (Camera* c = Camera::main()) return c->view();
    return At({0, 0}, Screen::width(), Screen::height());
}

Camera* Camera::main() {
    auto& cams = Enabled();
    // Empty handles go first, since the loop below dereferences what is left.
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](const Handle<Camera>& h) { return !h; }), cams.end());
    for (auto& h : cams)
        if (h->isActiveAndEnabled()) return h.get();
    return nullptr;
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() {
    auto& cams = Enabled();
    cams.erase(std::remove(cams.begin(), cams.end(), Handle<Camera>(this)), cams.end());
}

float Camera::orthographicSize() const { return CanvasSizeFor(Screen::width(), Screen::height()).y / 200; }

View Camera::view() const {
    Vec3 p = transform() ? transform()->position() : Vec3{};
    return View::At(p.xy(), Screen::width(), Screen::height());
}

ENG_COMPONENT(Camera);

} // namespace eng
