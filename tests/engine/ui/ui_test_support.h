#pragma once
// Small builders for UI tests: a canvas filling the screen and rect objects on it.
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace test {

inline eng::RectTransform* Rt(eng::SceneObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

inline eng::SceneObject* MakeCanvas(eng::World& w, const char* name = "Canvas") {
    auto* o = w.CreateObject(name, nullptr, std::make_unique<eng::RectTransform>());
    o->AddComponent<eng::Canvas>();
    return o;
}

// A rect centred at canvas point 'center' (canvas units from the canvas centre), with an image.
inline eng::SceneObject* MakeRect(eng::World& w, eng::SceneObject* parent, const char* name, eng::Vec2 center,
                                  eng::Vec2 size, bool image = true) {
    auto* o = w.CreateObject(name, parent, std::make_unique<eng::RectTransform>());
    Rt(o)->SetSizeDelta(size);
    Rt(o)->SetAnchoredPosition(center);
    if (image) o->AddComponent<eng::Image>();
    return o;
}

// Screen pixels of a canvas point, for a screen whose canvas is centred on the camera.
inline eng::Vec2 ScreenOf(eng::Vec2 canvasPoint) {
    float s = float(eng::Screen::width()) / 1080.0f;
    return {eng::Screen::width() * 0.5f + canvasPoint.x * s, eng::Screen::height() * 0.5f - canvasPoint.y * s};
}

struct ScreenSize {
    explicit ScreenSize(int w, int h) { eng::Screen::SetSize(w, h); }
    ~ScreenSize() { eng::Screen::SetSize(1080, 1920); }
};

} // namespace test
