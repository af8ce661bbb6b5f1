#pragma once
// Plain records to and from JSON objects through their Reflect listing. Enumerations are
// written by member name (by number without a member table); floats in their shortest form.
// Reading is lenient as saved files age: absent keys keep the default, unknown keys are
// ignored; a value of the wrong type is logged and keeps the default.
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/number_chars.h"
#include "engine/core/reflection.h"
#include "framework/helpers/record_fields.h"

namespace Zeph::Common::JSON {

using Json = nlohmann::json;
// Written objects keep the fields in listing order.
using OrderedJson = nlohmann::ordered_json;

namespace detail {

template <class E> OrderedJson ContainerToJson(const std::vector<E>& v);
template <class E> OrderedJson ContainerToJson(const std::map<std::string, E>& m);

template <class M>
OrderedJson ToJson(const M& value) {
    if constexpr (std::is_same_v<M, bool> || std::is_integral_v<M> || std::is_same_v<M, std::string>) {
        return value;
    } else if constexpr (std::is_floating_point_v<M>) {
        // A float widened to double would write 0.1f as 0.10000000149011612.
        char buf[64];
        auto res = eng::ToChars(buf, buf + sizeof buf, value);
        return std::stod(std::string(buf, res.ptr));
    } else if constexpr (std::is_enum_v<M>) {
        if constexpr (eng::ReflectedEnum<M>) {
            for (const eng::EnumMember& m : eng::EnumMembers<M>())
                if (m.value == static_cast<int>(value)) return m.name;
        }
        return static_cast<long long>(value);
    } else if constexpr (std::is_same_v<M, eng::Vec2>) {
        return OrderedJson::array({ToJson(value.x), ToJson(value.y)});
    } else if constexpr (std::is_same_v<M, eng::Vec3>) {
        return OrderedJson::array({ToJson(value.x), ToJson(value.y), ToJson(value.z)});
    } else if constexpr (std::is_same_v<M, eng::Color>) {
        return OrderedJson::array({ToJson(value.r), ToJson(value.g), ToJson(value.b), ToJson(value.a)});
    } else if constexpr (Helpers::ReflectedRecord<M>) {
        OrderedJson out = OrderedJson::object();
        Helpers::ForEachField(value, [&](const char* name, const auto& field) { out[name] = ToJson(field); });
        return out;
    } else {
        return ContainerToJson(value);
    }
}

template <class E>
OrderedJson ContainerToJson(const std::vector<E>& v) {
    OrderedJson out = OrderedJson::array();
    for (const E& e : v) out.push_back(ToJson(e));
    return out;
}

template <class E>
OrderedJson ContainerToJson(const std::map<std::string, E>& m) {
    OrderedJson out = OrderedJson::object();
    for (const auto& [k, e] : m) out[k] = ToJson(e);
    return out;
}

template <class M>
void FromJson(const Json& j, M& out, eng::LoadContext& ctx);

template <class E>
void ContainerFromJson(const Json& j, std::vector<E>& out, eng::LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected an array, found " + eng::JsonTypeName(j));
    out.assign(j.size(), E{});
    std::string base = ctx.fieldPath;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        FromJson(j[i], out[i], ctx);
    }
    ctx.fieldPath = base;
}

template <class E>
void ContainerFromJson(const Json& j, std::map<std::string, E>& out, eng::LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object, found " + eng::JsonTypeName(j));
    out.clear();
    std::string base = ctx.fieldPath;
    for (auto& [k, v] : j.items()) {
        ctx.fieldPath = base + "." + k;
        FromJson(v, out[k], ctx);
    }
    ctx.fieldPath = base;
}

template <class T>
void RecordFromJson(const Json& j, T& record, eng::LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object, found " + eng::JsonTypeName(j));
    std::string base = ctx.fieldPath;
    Helpers::ForEachField(record, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        ctx.fieldPath = base.empty() ? name : base + "." + name;
        FromJson(*it, field, ctx);
    });
    ctx.fieldPath = base;
}

template <class M>
void FromJson(const Json& j, M& out, eng::LoadContext& ctx) {
    if constexpr (Helpers::ReflectedRecord<M>) {
        RecordFromJson(j, out, ctx);
    } else if constexpr (requires { ContainerFromJson(j, out, ctx); }) {
        ContainerFromJson(j, out, ctx);
    } else {
        // Leaves read as scene data reads them; on a mismatch the default stays.
        M value = out;
        if (eng::FieldCodec<M>::Load(j, value, ctx)) out = value;
    }
}

void ReportErrors(const eng::LoadContext& ctx);
bool ReadFile(const std::string& path, std::string& text, bool& exists);
bool WriteFile(const std::string& path, const std::string& text);
std::optional<Json> Parse(const std::string& text, const std::string& where);

} // namespace detail

class AnalysisJson {
public:
    // The record's fields as one compact JSON object.
    template <class T>
    static std::string JSONConvertToString(const T& property) {
        // Text read from a CSV may hold bytes that are not UTF-8; they become U+FFFD.
        return detail::ToJson(property).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // Creates the file if absent and replaces its content with the record's JSON (UTF-8);
    // false (logged) when it cannot be written.
    template <class T>
    static bool SaveJSON(const T& property, const std::string& savePath) {
        return detail::WriteFile(savePath, JSONConvertToString(property));
    }

    // Nothing when the file does not exist (it is not created) or is empty, or when its text
    // is not a JSON object (logged).
    template <class T>
    static std::optional<T> LoadJSONFromFile(const std::string& path) {
        std::string text;
        bool exists = false;
        if (!detail::ReadFile(path, text, exists) || text.empty()) return std::nullopt;
        return Read<T>(text, path);
    }

    // Nothing for an empty string or text that is not a JSON object (logged).
    template <class T>
    static std::optional<T> LoadJsonFromString(const std::string& json) {
        if (json.empty()) return std::nullopt;
        return Read<T>(json, "AnalysisJson");
    }

private:
    template <class T>
    static std::optional<T> Read(const std::string& text, const std::string& where) {
        std::optional<Json> j = detail::Parse(text, where);
        if (!j) return std::nullopt;
        T record{};
        eng::LoadContext ctx(where, nullptr);
        detail::RecordFromJson(*j, record, ctx);
        detail::ReportErrors(ctx);
        if (!j->is_object()) return std::nullopt;
        return record;
    }
};

} // namespace Zeph::Common::JSON

namespace Zeph {
using Common::JSON::AnalysisJson;
} // namespace Zeph
