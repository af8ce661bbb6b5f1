#pragma once
// How each field type reads from JSON. Included by reflection.h; add a specialisation of
// FieldCodec<T> next to a type to make it loadable.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/load_context.h"
#include "engine/core/picture_changes.h"
#include "engine/core/scene_object.h"

namespace eng {

std::string JsonTypeName(const Json& j);
// A value as an error may quote it: a short scalar in full, anything else by its kind and
// size, so that a huge or deep value is never copied into a message.
std::string JsonBrief(const Json& j);

template <>
struct FieldCodec<bool> {
    static bool Load(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) { ctx.Error("expected a boolean, found " + JsonTypeName(j)); return false; }
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Load(const Json& j, T& out, LoadContext& ctx) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const unsigned long long v = j.get<unsigned long long>();
            if (v <= static_cast<unsigned long long>(Limits::max())) { out = static_cast<T>(v); return true; }
            return OutOfRange(j, ctx);
        }
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            if (std::in_range<T>(v)) { out = static_cast<T>(v); return true; }
            return OutOfRange(j, ctx);
        }
        if (j.is_number_float()) {
            // A whole number written as a float (3.0). Through long long, which holds it
            // exactly once it is known to be within about ±2^63.
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::trunc(d)) {
                if (std::fabs(d) < 9.2e18 && std::in_range<T>(static_cast<long long>(d))) {
                    out = static_cast<T>(static_cast<long long>(d));
                    return true;
                }
                return OutOfRange(j, ctx);
            }
        }
        ctx.Error("expected an integer, found " + JsonTypeName(j));
        return false;
    }
    static bool OutOfRange(const Json& j, LoadContext& ctx) {
        ctx.Error("the number " + j.dump() + " does not fit this field");
        return false;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Load(const Json& j, T& out, LoadContext& ctx) {
        if (!j.is_number()) { ctx.Error("expected a number, found " + JsonTypeName(j)); return false; }
        const double d = j.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.Error("the number " + j.dump() + " does not fit this field");
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Load(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) { ctx.Error("expected a string, found " + JsonTypeName(j)); return false; }
        out = j.get<std::string>();
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Load(const Json& j, E& out, LoadContext& ctx) {
        if constexpr (ReflectedEnum<E>) {
            if (j.is_string()) {
                auto v = EnumFromName<E>(j.get<std::string>());
                if (!v) { ctx.Error("unknown enum member '" + j.get<std::string>() + "'"); return false; }
                out = *v;
                return true;
            }
        }
        if (j.is_number_integer()) { out = static_cast<E>(j.get<int>()); return true; }
        ctx.Error("expected an enum member name, found " + JsonTypeName(j));
        return false;
    }
};

bool LoadVec2(const Json& j, Vec2& out, LoadContext& ctx);
bool LoadVec3(const Json& j, Vec3& out, LoadContext& ctx);
bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx);
bool LoadColor(const Json& j, Color& out, LoadContext& ctx);

template <> struct FieldCodec<Vec2> { static bool Load(const Json& j, Vec2& o, LoadContext& c) { return LoadVec2(j, o, c); } };
template <> struct FieldCodec<Vec3> { static bool Load(const Json& j, Vec3& o, LoadContext& c) { return LoadVec3(j, o, c); } };
template <> struct FieldCodec<Quat> { static bool Load(const Json& j, Quat& o, LoadContext& c) { return LoadQuat(j, o, c); } };
template <> struct FieldCodec<Color> { static bool Load(const Json& j, Color& o, LoadContext& c) { return LoadColor(j, o, c); } };

// Read as the value, then written once, so that the change counts.
template <class T>
struct FieldCodec<PictureField<T>> {
    static bool Load(const Json& j, PictureField<T>& out, LoadContext& ctx) {
        T v = out;
        if (!FieldCodec<T>::Load(j, v, ctx)) return false;
        out = std::move(v);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Load(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) { ctx.Error("expected an array, found " + JsonTypeName(j)); return false; }
        // Size first: deferred references keep the address of each element.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            const size_t mark = ctx.PushField("[", std::to_string(i));
            ctx.fieldPath += ']';
            ok = FieldCodec<T>::Load(j[i], out[i], ctx) && ok;
            ctx.PopField(mark);
        }
        return ok;
    }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static bool Load(const Json& j, std::map<std::string, T>& out, LoadContext& ctx) {
        if (!j.is_object()) { ctx.Error("expected an object, found " + JsonTypeName(j)); return false; }
        out.clear();
        bool ok = true;
        for (auto& [k, v] : j.items()) {
            const size_t mark = ctx.PushField(".", k);
            ok = FieldCodec<T>::Load(v, out[k], ctx) && ok;
            ctx.PopField(mark);
        }
        return ok;
    }
};

// Loads the fields of a JSON object into a reflected record or component; unknown keys are
// errors. skipKeys are handled by the caller ("type", "enabled").
bool LoadRecordFields(const RecordInfo& info, void* self, const Json& j, LoadContext& ctx,
                      std::initializer_list<std::string_view> skipKeys = {});

// Nested records: any non-component type with a static Reflect.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasReflect<T> && !std::is_base_of_v<Component, T>>> {
    static bool Load(const Json& j, T& out, LoadContext& ctx) {
        if (!j.is_object()) { ctx.Error("expected an object, found " + JsonTypeName(j)); return false; }
        return LoadRecordFields(RecordOf<T>(), &out, j, ctx);
    }
};

// References to scene objects and components, by path inside the same scene or template.
template <class T>
struct FieldCodec<Handle<T>> {
    static bool Load(const Json& j, Handle<T>& out, LoadContext& ctx) {
        if (j.is_null()) { out = Handle<T>(); return true; }
        if (!j.is_string()) { ctx.Error("expected a path, found " + JsonTypeName(j)); return false; }
        Handle<T>* target = &out;
        if constexpr (std::is_same_v<T, SceneObject>) {
            ctx.DeferReference(j.get<std::string>(), "", [target](SceneObject* o) {
                *target = o;
                return true;
            });
        } else {
            std::string wanted = "component of the wanted type";
            if (const TypeInfo* t = TypeRegistry::Find(typeid(T))) wanted = t->name() + " component";
            ctx.DeferReference(j.get<std::string>(), wanted,
                               [target](SceneObject* o) {
                                   T* c = o->GetComponent<T>();
                                   *target = c;
                                   return c != nullptr;
                               });
        }
        return true;
    }
};

} // namespace eng
