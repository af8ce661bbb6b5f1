#pragma once
// A polyline through world points, drawn by the renderer with a width and a colour while
// the component is enabled and its object active.
#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/picture_changes.h"

namespace eng {

class LineRenderer : public Component {
public:
    const std::vector<Vec3>& positions() const { return positions_; }
    int positionCount() const { return int(positions_.size()); }
    void SetPositionCount(int n) {
        positions_.resize(size_t(std::max(n, 0)));
        PictureChanges::Note();
    }
    void SetPositions(std::vector<Vec3> points) {
        positions_ = std::move(points);
        PictureChanges::Note();
    }
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < int(positions_.size())) positions_[size_t(index)] = p;
        PictureChanges::Note();
    }
    float width() const { return width_; }
    void SetWidth(float w) { width_ = w; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Worth drawing: enabled, active, at least two points.
    bool visible() const { return isActiveAndEnabled() && positions_.size() >= 2; }

    template <class R> static void Reflect(R& r) {
        r.Field("positions", &LineRenderer::positions_);
        r.Field("width", &LineRenderer::width_);
        r.Field("color", &LineRenderer::color_);
    }

private:
    std::vector<Vec3> positions_;
    PictureField<float> width_ = 0.05f;
    PictureField<Color> color_ = Color::White();
};

} // namespace eng
