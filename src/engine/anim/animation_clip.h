#pragma once
// A clip: keyframed tracks on properties of an object and its children, and events that call
// a named method at given times. Clips are data: content/clips/<Name>.json, or written
// inline where a player lists its clips (format in docs/CONTENT.md).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/method_arg.h"
#include "engine/core/reflection.h"

namespace eng {

struct AnimProperty;

enum class WrapMode { Once = 0, Loop = 1, Clamp = 2 };

struct AnimationTrack {
    std::string path;                 // child path from the player's object; "" is the object
    const AnimProperty* property = nullptr;
    int channel = -1;                 // one component only ("localPosition.y"), else -1
    bool constant = false;            // hold each key until the next
    struct Key { float time; float value[4]; };
    std::vector<Key> keys;            // by time

    // The value at time t (size floats, or one when a channel is picked).
    void Sample(float t, float* out) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // by time

    // Reads a clip; on failure returns null with one message per fault in errors.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string name, std::vector<std::string>& errors);
};

using ClipRef = std::shared_ptr<const AnimationClip>;

// A clip in a player's list: a path ("clips/PanelIn") or an inline clip object.
template <>
struct FieldCodec<ClipRef> {
    static bool Load(const Json& j, ClipRef& out, LoadContext& ctx);
};

} // namespace eng

ENG_REFLECT_ENUM(eng::WrapMode, {"Once", 0}, {"Loop", 1}, {"Clamp", 2});
