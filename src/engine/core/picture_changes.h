#pragma once
// Counts the changes to what components draw: colours, sprites, fills, texts and their
// layout, outlines, group alpha, flips, lines, particles. With the hierarchy's count
// (SceneObject::hierarchyChanges()) and the transforms' (Transform::changeCount()) it tells
// a renderer that a canvas looks as it did at the last frame, so that it can send the draws
// it kept instead of walking the canvas again.
//
// A component field a renderer reads is a PictureField, so that no write to it is missed;
// what is reached through a setter notes the change there.
#include <atomic>
#include <cstdint>
#include <utility>

namespace eng {

class PictureChanges {
public:
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }
    static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> count_{0};
};

// A value that reads as T and counts each write that changes it (an animation holding a
// value writes it every frame; that is no change).
template <class T>
class PictureField {
public:
    PictureField() = default;
    PictureField(T v) : value_(std::move(v)) {}
    PictureField(const PictureField&) = default;
    PictureField& operator=(const PictureField& o) { return *this = o.value_; }
    PictureField& operator=(T v) {
        if (!(value_ == v)) {
            value_ = std::move(v);
            PictureChanges::Note();
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    T value_{};
};

} // namespace eng
