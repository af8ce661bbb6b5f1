#pragma once
// A transform with a rectangle laid out in its parent's rectangle: anchors (fractions of
// the parent rect), a pivot (fraction of its own rect), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta). Units are canvas
// units. The transform's local position is the pivot's place relative to the parent's pivot;
// it follows the layout whenever the parent's rect changes, and writes to the position (a
// physics body, a script) move the anchored position with it.
#include <memory>

#include "engine/core/transform.h"

namespace eng {

class RectTransform : public Transform {
public:
    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Corners of the rect relative to the anchor corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretches over the whole parent rect.
    void Stretch();

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;

    bool isRectTransform() const override { return true; }
    void OnParentChanged() override;

    template <class R> static void Reflect(R& r); // defined where the type registers

    // Data loading: fields arrive in any order, so each is recorded and all given so far are
    // applied in one fixed order (stretch, anchors, pivot, size, position, offsets).
    enum class DataField { Stretch, AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition, OffsetMin, OffsetMax, Count };
    void SetFromData(DataField field, Vec2 value);

private:
    // The pivot's place in the parent for an anchored position of zero.
    Vec2 AnchorReference() const;
    // Takes in moves of the position made through the plain transform.
    void Sync() const;
    // Puts the local position where the anchored position says, and lays out the children.
    void Apply();
    void LayoutChildren();

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchored_{0, 0};
    mutable Vec2 reference_{0, 0}; // AnchorReference() when the local position was last applied
    mutable Vec2 applied_{0, 0};   // the local position's x, y as last applied
    struct DataValues {
        bool given[int(DataField::Count)] = {};
        Vec2 value[int(DataField::Count)];
    };
    std::unique_ptr<DataValues> data_;
};

} // namespace eng
