#pragma once
// Components that advance with the scaled frame time in the animation pass (clips,
// particles, tweens) join this list while they are enabled.
#include <vector>

namespace eng {

class Component;

class Animated {
public:
    virtual ~Animated() = default;
    virtual void Animate(float dt) = 0;
};

namespace AnimatedList {
void Add(Component* component, Animated* animated);
void Remove(Component* component);
// One pass over a copy of the list; what is destroyed or disabled on the way is skipped.
void Advance(float dt);
} // namespace AnimatedList

} // namespace eng
