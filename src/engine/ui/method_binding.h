#pragma once
// A call bound in data: a method by name on the components of a target object (this object
// when no target is given), with an optional argument:
//   {"target": "Canvas/Menu", "method": "Open", "arg": 2}
#include <string>

#include "engine/core/handle.h"
#include "engine/core/method_arg.h"
#include "engine/core/reflection.h"

namespace eng {

template <>
struct FieldCodec<MethodArg> {
    static bool Load(const Json& j, MethodArg& out, LoadContext& ctx);
};

struct MethodBinding {
    Handle<SceneObject> target;
    std::string method;
    MethodArg arg;

    // Calls it; a binding that reaches no method logs a warning naming where it came from.
    void Invoke(SceneObject* self, const std::string& where) const;

    template <class R> static void Reflect(R& r) {
        r.Field("target", &MethodBinding::target);
        r.Field("method", &MethodBinding::method);
        r.Field("arg", &MethodBinding::arg);
    }
};

} // namespace eng
