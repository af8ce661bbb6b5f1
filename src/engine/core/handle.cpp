/*
 * Hands out slots in one shared table and keeps the inline view of it current. The Object
 * constructor takes a slot; MarkDestroyed, or else the destructor, gives it back, and alive_ makes
 * sure that happens once. Freed indices are reused, latest first.
 */
#include "engine/core/handle.h"

#include <vector>

namespace eng {

namespace {
using detail::Slot;
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stays null
    std::vector<uint32_t> free;
};
SlotTable& Table() {
    // Never destroyed: handles may still be resolved while statics are torn down at exit.
    static SlotTable* t = new SlotTable();
    return *t;
}
} // namespace

namespace detail {

ObjectId RegisterObject(Object* object) {
    auto& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
        // push_back may move the array, so the pointer ResolveObject reads must be refreshed with
        // the count. Reusing a free slot changes neither.
        detail::slotView = {t.slots.data(), uint32_t(t.slots.size())};
    }
    t.slots[index].object = object;
    return {index, t.slots[index].generation};
}

void InvalidateObject(ObjectId id) {
    auto& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Must change before the index is reused: a handle with index 5, generation 1 then fails
    // against generation 2, even once slot 5 holds a new object.
    s.generation++;
    ++invalidationCount;
    t.free.push_back(id.index);
}

} // namespace detail

Object::Object() : id_(detail::RegisterObject(this)) {}

Object::~Object() {
    if (alive_) detail::InvalidateObject(id_);
}

void Object::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    detail::InvalidateObject(id_);
}

} // namespace eng
