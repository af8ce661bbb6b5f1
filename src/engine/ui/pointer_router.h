#pragma once
// Pointer routing over the canvases: each event goes to the top-most element under the
// pointer whose raycast target is on and whose groups block the pointer; the nearest enabled
// PointerReceiver on it or its parents gets it and nothing below does. Up and click go to
// the receiver that got the down.
#include <map>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/input.h"

namespace eng {

class Component;
class SceneObject;
class World;
class PointerReceiver;

namespace PointerRouter {
// The top-most element that takes the pointer at a screen point, or null.
SceneObject* Raycast(World& world, Vec2 screen);
// The receiver that an event on this element goes to, or null.
PointerReceiver* ReceiverOf(SceneObject* element, Component** component = nullptr);
// The on-screen centre of a UI object, when the pointer can reach it there (else why).
std::optional<Vec2> Locate(World& world, const std::string& path, std::string& why);
} // namespace PointerRouter

class PointerRouting {
public:
    // True when the event hit the UI (and so was taken).
    bool Handle(World& world, const PointerEvent& e);
    void Reset() { pressed_.clear(); }

private:
    std::map<int, eng::Handle<Component>> pressed_; // by pointer
};

} // namespace eng
