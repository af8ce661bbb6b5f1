#pragma once
// Generation-counted handles. Every scene object and component gets a slot when it is
// created; destroying it bumps the slot's generation at once, so every handle kept
// elsewhere reads empty from that call on, although the memory lives until the frame ends.
#include <cassert>
#include <cstdint>
#include <functional>

namespace eng {

class Object;

struct ObjectId {
    uint32_t index = 0; // slot index starts at one so that zero can represent null
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

namespace detail {
// Bumped every time an object stops resolving, so a list of live objects can tell cheaply
// whether anything needs rechecking since it last looked.
inline uint64_t invalidationCount = 0;
ObjectId RegisterObject(Object* object);
void InvalidateObject(ObjectId id);

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Read inline: handles are resolved every time they are used, thousands of times a frame.
// Slot 0 stays null; `count` mirrors the table's size.
struct SlotView {
    const Slot* slots = nullptr;
    uint32_t count = 0;
};
inline SlotView slotView;

inline Object* ResolveObject(ObjectId id) {
    if (id.index == 0 || id.index >= slotView.count) return nullptr;
    const Slot& s = slotView.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}
} // namespace detail

// The base of everything a handle can refer to.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // False from the moment Destroy is called on it (or on an ancestor).
    bool IsAlive() const { return alive_; }

protected:
    void MarkDestroyed();

private:
    ObjectId id_;
    bool alive_ = true;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    T* get() const { return static_cast<T*>(detail::ResolveObject(id_)); }
    T* operator->() const {
        T* p = get();
        assert(p && "Handle used after its object was destroyed; test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    ObjectId id_;
};

// True when the pointer is non-null and its object is not destroyed.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

} // namespace eng

template <class T>
struct std::hash<eng::Handle<T>> {
    size_t operator()(const eng::Handle<T>& h) const {
        return std::hash<uint64_t>()((uint64_t(h.id().index) << 32) | h.id().generation);
    }
};
