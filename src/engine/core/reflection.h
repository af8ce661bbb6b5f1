#pragma once
// Reflection of component types: each registered type has a name, a factory and a static
// Reflect function that lists its fields and callable methods:
//
//   class Cannon : public eng::Component {
//   public:
//       template <class R> static void Reflect(R& r) {
//           r.Field("speed", &Cannon::speed_);
//           r.Field("muzzle", &Cannon::muzzle_);      // eng::Handle<SceneObject>, by path
//           r.Method("Fire", &Cannon::Fire);
//       }
//   };
//   ENG_COMPONENT(Cannon);                              // in the .cpp
//
// The same listing loads and checks data, binds pointer hooks and animation events to
// methods by name and delivers the host's messages.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_traits.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/method_arg.h"

namespace eng {

using Json = nlohmann::json;
class SceneObject;
class LoadContext;

// ---- field codecs: how one C++ type reads from JSON -------------------------------------

template <class T, class Enable = void>
struct FieldCodec; // specialised below; a missing specialisation is a compile error

struct FieldInfo {
    std::string name;
    // Reads the value into the object (a T* passed as void*); false after reporting an error.
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> load;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind parameter = MethodArg::Kind::None;
    std::function<void(void* self, const MethodArg& arg)> invoke;
};

// Fields and methods of one record or component type.
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
class Reflector {
public:
    explicit Reflector(RecordInfo& info) : info_(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Reflector& Field(const char* name, M C::*member) {
        info_.fields.push_back({name, [member](void* self, const Json& j, LoadContext& ctx) {
                                    T* t = static_cast<T*>(self);
                                    return FieldCodec<M>::Load(j, t->*member, ctx);
                                }});
        return *this;
    }

    // A value that is applied through a setter (for example a transform's position).
    template <class V, class F>
    Reflector& Property(const char* name, F setter) {
        info_.fields.push_back({name, [setter](void* self, const Json& j, LoadContext& ctx) {
                                    V v{};
                                    if (!FieldCodec<V>::Load(j, v, ctx)) return false;
                                    setter(*static_cast<T*>(self), v);
                                    return true;
                                }});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)()) {
        return Add(name, MethodArg::Kind::None, [m](T& t, const MethodArg&) { (t.*m)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)(int)) {
        return Add(name, MethodArg::Kind::Int, [m](T& t, const MethodArg& a) { (t.*m)(a.AsInt()); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)(bool)) {
        return Add(name, MethodArg::Kind::Int, [m](T& t, const MethodArg& a) { (t.*m)(a.AsBool()); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)(float)) {
        return Add(name, MethodArg::Kind::Float, [m](T& t, const MethodArg& a) { (t.*m)(a.AsFloat()); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)(const std::string&)) {
        return Add(name, MethodArg::Kind::String, [m](T& t, const MethodArg& a) { (t.*m)(a.AsString()); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& Method(const char* name, void (C::*m)(std::string)) {
        return Add(name, MethodArg::Kind::String, [m](T& t, const MethodArg& a) { (t.*m)(a.AsString()); });
    }
    // Any callable taking (T&, const MethodArg&).
    template <class F>
    Reflector& MethodFn(const char* name, MethodArg::Kind parameter, F fn) {
        return Add(name, parameter, fn);
    }

private:
    template <class F>
    Reflector& Add(const char* name, MethodArg::Kind kind, F fn) {
        // A derived type may list a method again to replace the base's entry.
        for (auto& m : info_.methods)
            if (m.name == name) {
                m.parameter = kind;
                m.invoke = [fn](void* self, const MethodArg& a) { fn(*static_cast<T*>(self), a); };
                return *this;
            }
        info_.methods.push_back({name, kind, [fn](void* self, const MethodArg& a) { fn(*static_cast<T*>(self), a); }});
        return *this;
    }
    RecordInfo& info_;
};

template <class T>
concept HasReflect = requires(Reflector<T>& r) { T::Reflect(r); };

// ---- component types ---------------------------------------------------------------------

struct TypeInfo {
    RecordInfo record;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::function<void*(Component*)> self; // Component* -> the T* the field loaders expect
    bool isTransform = false;
    const std::string& name() const { return record.name; }
};

namespace TypeRegistry {
void Add(std::unique_ptr<TypeInfo> info);
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
const TypeInfo* Of(const Component* component);
std::vector<const TypeInfo*> All();

// Calls a method by name on one component; false when its type has no such method.
bool Invoke(Component* component, std::string_view method, const MethodArg& arg);
} // namespace TypeRegistry

template <class T>
const RecordInfo& RecordOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        if constexpr (HasReflect<T>) {
            Reflector<T> reflector(r);
            T::Reflect(reflector);
        }
        return r;
    }();
    return info;
}

class Transform;

template <class T>
struct TypeRegistrar {
    explicit TypeRegistrar(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->record = RecordOf<T>();
        info->record.name = name;
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->factory = [] {
                auto c = std::make_unique<T>();
                c->SetHookMask(HooksOf<T>());
                return std::unique_ptr<Component>(std::move(c));
            };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info->isTransform = std::is_base_of_v<Transform, T>;
        TypeRegistry::Add(std::move(info));
    }
};

} // namespace eng

#define ENG_COMPONENT_CONCAT2(a, b) a##b
#define ENG_COMPONENT_CONCAT(a, b) ENG_COMPONENT_CONCAT2(a, b)
// Registers a component type under its C++ name (or a given data name with ENG_COMPONENT_AS).
#define ENG_COMPONENT(T) \
    static const ::eng::TypeRegistrar<T> ENG_COMPONENT_CONCAT(s_eng_registrar_, __COUNTER__)(#T)
#define ENG_COMPONENT_AS(T, NAME) \
    static const ::eng::TypeRegistrar<T> ENG_COMPONENT_CONCAT(s_eng_registrar_, __COUNTER__)(NAME)

#include "engine/core/field_codecs.h"
