#include "engine/anim/animated.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

namespace {
struct Entry {
    Component* component;
    Animated* animated;
};
std::vector<Entry>& List() {
    static std::vector<Entry> l;
    return l;
}
} // namespace

namespace AnimatedList {
void Add(Component* c, Animated* a) {
    for (auto& e : List())
        if (e.component == c) return;
    List().push_back({c, a});
}

void Remove(Component* c) {
    auto& l = List();
    l.erase(std::remove_if(l.begin(), l.end(), [c](const Entry& e) { return e.component == c; }), l.end());
}

void Advance(float dt) {
    // Memory of destroyed components lives until the frame ends, so the copy stays valid;
    // what was destroyed or disabled on the way reads as not taking part.
    auto pass = List();
    for (const Entry& e : pass)
        if (e.component->isActiveAndEnabled()) e.animated->Animate(dt);
}
} // namespace AnimatedList

} // namespace eng
