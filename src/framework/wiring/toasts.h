#pragma once
// A short toast for floors below the screens (the arena, advertising): the game's assembly
// connects it to the toast screen.
#include <string>

#include "framework/wiring/port.h"

namespace eng {
class SceneObject;
}

namespace Zeph {

struct Toasts {
    Toasts() = delete;
    // Shows 'text'; with 'always' false nothing new appears while the last such toast is
    // still up. Returns the toast's object, or null when none was made.
    inline static Port<eng::SceneObject*(const std::string& text, bool always)> Show{"Toasts.Show"};
};

} // namespace Zeph
