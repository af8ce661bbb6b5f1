#pragma once
// Properties that clips can animate, by name. Each module registers the ones it owns
// (transforms and the active flag here; anchored position, group alpha, image colour and
// fill, text colour by the UI module), so the animation player depends on none of them.
// A value is up to four floats: a vector's x, y, z, a colour's r, g, b, a, or one number.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

struct AnimProperty {
    std::string name;
    int size = 1; // how many floats the value has
    // Reads the current value; false when the object lacks what carries the property.
    std::function<bool(const SceneObject&, float* out)> get;
    std::function<void(SceneObject&, const float* value)> set;
    bool stepped = false; // always sampled without interpolation (flags)
};

namespace AnimProperties {
// Adds or replaces a property.
void Register(AnimProperty property);
const AnimProperty* Find(std::string_view name);
std::vector<std::string> Names();
} // namespace AnimProperties

} // namespace eng
