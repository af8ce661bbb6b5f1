#pragma once
// Position, rotation and scale of a scene object relative to its parent. Rect transforms
// (UI) derive from it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Transform : public Component {
public:
    Transform() = default;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Quat rotation() const;
    void SetRotation(Quat worldRotation);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;
    // World rotation about Z in radians, read from the rotated X axis: all that matters in 2D.
    float zRadians() const;

    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& path) const;

    // Bumped by every change of this transform; caches compare it.
    uint32_t version() const { return version_; }
    // Bumped by every change of any transform and by every change of parent: while it
    // stays the same, nothing has moved.
    static uint64_t changeCount() { return changes_; }
    static void NoteReparented() { ++changes_; }

    // Rect transforms recompute their layout when the parent or its size changes.
    virtual void OnParentChanged() {}
    virtual bool isRectTransform() const { return false; }

protected:
    void Touch() {
        ++version_;
        ++changes_;
    }

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;

private:
    static inline uint64_t changes_ = 0;
};

} // namespace eng
