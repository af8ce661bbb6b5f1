/*
 * Computes rects from their parents' rects and keeps the local position equal to reference_ +
 * anchored_. applied_ remembers the x and y last written, which is how a move made through the
 * plain transform is noticed. Setters that build on the current anchored position first take in
 * such a move, then change their values and call Apply, which writes the position and lays out the
 * children in turn.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace {
Rect ParentRect(const Transform& t) {
    Transform* p = t.parent();
    if (p && p->isRectTransform()) return static_cast<RectTransform*>(p)->rect();
    return {};
}
} // namespace

Vec2 RectTransform::AnchorReference() const {
    Rect p = ParentRect(*this);
    // The pivot picks a point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
    // from -100 to 100, the reference is -100 + 200 * 0.25 = -50.
    Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.min() + p.size() * a;
}

// With reference_ 10 and applied_ 30, a position found at 45 makes anchored_ 35. The stored
// reference_ is used because the anchors or the parent's rect may have changed since it was
// applied.
void RectTransform::Sync() const {
    Vec2 now = localPosition_.xy();
    if (now == applied_) return;
    anchored_ = now - reference_;
    applied_ = now;
}

// Overwrites x and y, so a pending outside move is lost unless Sync ran first. The z is kept.
void RectTransform::Apply() {
    reference_ = AnchorReference();
    applied_ = reference_ + anchored_;
    Transform::SetLocalPosition({applied_.x, applied_.y, localPosition_.z});
    LayoutChildren();
}

void RectTransform::LayoutChildren() {
    SceneObject* o = sceneObject();
    if (!o) return;
    for (SceneObject* c : o->children()) {
        Transform* t = c->transform();
        // A plain transform ends the descent: rects below it do not take their size from this one.
        if (!t || !t->isRectTransform()) continue;
        auto* rt = static_cast<RectTransform*>(t);
        rt->Sync();
        rt->Apply();
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2{1, 1} - pivot_); }

void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Apply();
}
// Needs no Sync, since the old anchored position is replaced anyway.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchored_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}
// Keeps the opposite corner in place. With pivot 0.5 and offsets -50 and 50, a new minimum of -20
// gives size 70 and anchored position 15. The other corner must be read before any field changes.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchored_ = v + sizeDelta_ * pivot_;
    Apply();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchored_ = min + sizeDelta_ * pivot_;
    Apply();
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchored_ = {0, 0};
    Apply();
}

// Worked out afresh through the parents on each call. A parent 200 wide, anchors 0 and 1 and
// sizeDelta -20 give a width of 180, starting at -90 for pivot 0.5.
Rect RectTransform::rect() const {
    Rect p = ParentRect(*this);
    Vec2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::OnParentChanged() {
    Vec2 now = localPosition_.xy();
    if (now != applied_) {
        // Moved to keep its place in the world: the new anchored position follows from it.
        reference_ = AnchorReference();
        anchored_ = now - reference_;
        applied_ = now;
        // The position is already right, so only the children need laying out.
        LayoutChildren();
    } else {
        // Placed as it stands (a template, a new object): it keeps its anchored position.
        Apply();
    }
}

// The record is kept after loading, so a later call also puts back earlier data values that a
// setter has changed since.
void RectTransform::SetFromData(DataField field, Vec2 value) {
    if (!data_) data_ = std::make_unique<DataValues>();
    data_->given[int(field)] = true;
    data_->value[int(field)] = value;
    auto given = [&](DataField f) { return data_->given[int(f)]; };
    auto v = [&](DataField f) { return data_->value[int(f)]; };
    Sync();
    // Comes first so that fields given explicitly override it.
    if (given(DataField::Stretch)) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
        anchored_ = {0, 0};
    }
    if (given(DataField::AnchorMin)) anchorMin_ = v(DataField::AnchorMin);
    if (given(DataField::AnchorMax)) anchorMax_ = v(DataField::AnchorMax);
    if (given(DataField::Pivot)) pivot_ = v(DataField::Pivot);
    if (given(DataField::SizeDelta)) sizeDelta_ = v(DataField::SizeDelta);
    if (given(DataField::AnchoredPosition)) anchored_ = v(DataField::AnchoredPosition);
    // Offsets are turned into size and position with the pivot, size and position settled above,
    // so they must come last.
    if (given(DataField::OffsetMin)) {
        Vec2 max = anchored_ + sizeDelta_ * (Vec2{1, 1} - pivot_);
        sizeDelta_ = max - v(DataField::OffsetMin);
        anchored_ = v(DataField::OffsetMin) + sizeDelta_ * pivot_;
    }
    if (given(DataField::OffsetMax)) {
        Vec2 min = anchored_ - sizeDelta_ * pivot_;
        sizeDelta_ = v(DataField::OffsetMax) - min;
        anchored_ = min + sizeDelta_ * pivot_;
    }
    Apply();
}

namespace {
// A scale given as one number, [x, y] (z stays 1) or [x, y, z].
struct ScaleValue {
    Vec3 v{1, 1, 1};
};
} // namespace

template <>
struct FieldCodec<ScaleValue> {
    static bool Load(const Json& j, ScaleValue& out, LoadContext& ctx) {
        if (j.is_number()) {
            float s = j.get<float>();
            out.v = {s, s, s};
            return true;
        }
        if (!LoadVec3(j, out.v, ctx)) return false;
        if (j.size() == 2) out.v.z = 1;
        return true;
    }
};

template <class R>
void RectTransform::Reflect(R& r) {
    // Counts as an outside move, which the next Sync turns into an anchored position.
    r.template Property<Vec3>("position", [](RectTransform& t, Vec3 v) { t.SetLocalPosition(v); });
    r.template Property<Quat>("rotation", [](RectTransform& t, Quat q) { t.SetLocalRotation(q); });
    r.template Property<ScaleValue>("scale", [](RectTransform& t, ScaleValue s) { t.SetLocalScale(s.v); });
    using F = RectTransform::DataField;
    auto field = [&r](const char* name, F f) {
        r.template Property<Vec2>(name, [f](RectTransform& t, Vec2 v) { t.SetFromData(f, v); });
    };
    field("anchorMin", F::AnchorMin);
    field("anchorMax", F::AnchorMax);
    field("pivot", F::Pivot);
    field("anchoredPosition", F::AnchoredPosition);
    field("sizeDelta", F::SizeDelta);
    field("offsetMin", F::OffsetMin);
    field("offsetMax", F::OffsetMax);
    r.template Property<bool>("stretch", [](RectTransform& t, bool on) {
        // False is not recorded, so it does not undo an earlier true.
        if (on) t.SetFromData(F::Stretch, {});
    });
}

ENG_COMPONENT(RectTransform);

} // namespace eng
