#pragma once
// A canvas: the root of a UI tree. Its rect covers the screen at the reference resolution
// (1080 wide, matching the screen's width, as tall as the screen's shape makes it), and its
// transform is placed and scaled so that 100 canvas units are one world unit: children's
// world positions are world units in both render modes.
//   ScreenSpaceCamera: the canvas stays in front of the main camera and follows it.
//   WorldSpace: the canvas stays where it is in the world (a camera shake shows on it).
// Switching modes never moves the picture: the canvas keeps its place at that moment.
// Canvases draw by sortingOrder, then in hierarchy order.
#include "engine/core/component.h"
#include "engine/core/enum_traits.h"
#include "engine/core/math.h"

namespace eng {

class RectTransform;

enum class RenderMode { ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    Vec2 canvasSize() const;
    RectTransform* rectTransform() const;
    // A canvas inside another canvas draws as part of it.
    bool isRootCanvas() const;

    // Fits the root rect to the screen and places the transform; cheap when nothing changed.
    void Refresh();
    // Refreshes every canvas of the world (before pointer routing and drawing).
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    template <class R> static void Reflect(R& r);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceCamera;
    int sortingOrder_ = 0;
    bool placed_ = false;
};

} // namespace eng

ENG_REFLECT_ENUM(eng::RenderMode, {"ScreenSpaceCamera", 0}, {"WorldSpace", 1});

template <class R>
void eng::Canvas::Reflect(R& r) {
    r.template Property<RenderMode>("renderMode", [](Canvas& c, RenderMode m) { c.SetRenderMode(m); });
    r.Field("sortingOrder", &Canvas::sortingOrder_);
}
