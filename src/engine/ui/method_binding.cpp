/*
 * Converts a JSON value into a call argument and sends a bound method's name with that argument to
 * an object as a message. Booleans arrive as the integers 1 and 0.
 */
#include "engine/ui/method_binding.h"

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

bool FieldCodec<MethodArg>::Load(const Json& j, MethodArg& out, LoadContext& ctx) {
    if (j.is_null()) out = MethodArg();
    else if (j.is_boolean()) out = MethodArg::Int(j.get<bool>() ? 1 : 0);
    else if (j.is_number_integer()) out = MethodArg::Int(j.get<int>());
    else if (j.is_number()) out = MethodArg::Float(j.get<float>());
    else if (j.is_string()) out = MethodArg::String(j.get<std::string>());
    else {
        ctx.Error("expected a number, a string or null, found " + JsonTypeName(j));
        return false;
    }
    return true;
}

void MethodBinding::Invoke(SceneObject* self, const std::string& where) const {
    if (method.empty()) return;
    // Only a null id falls back to self. An id that is set but no longer finds its object gives
    // null and ends in the warning.
    SceneObject* o = target.id().IsNull() ? self : target.get();
    if (!o) {
        Log::Warning(where + ": the target of '" + method + "' is gone");
        return;
    }
    if (o->SendMessage(method, arg) == 0)
        Log::Warning(where + ": no component of '" + o->Path() + "' has a method '" + method + "'");
}

} // namespace eng
