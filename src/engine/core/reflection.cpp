#include "engine/core/reflection.h"

#include <map>

#include "engine/core/log.h"

namespace eng {

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* RecordInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

namespace TypeRegistry {

namespace {
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

void Add(std::unique_ptr<TypeInfo> info) {
    auto& r = R();
    if (r.byName.count(info->name())) {
        Log::Error("Component type '" + info->name() + "' is registered twice");
        return;
    }
    r.byName[info->name()] = info.get();
    r.byType[info->type] = info.get();
    r.types.push_back(std::move(info));
}

const TypeInfo* Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* Of(const Component* component) { return component ? Find(typeid(*component)) : nullptr; }

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : R().types) out.push_back(t.get());
    return out;
}

bool Invoke(Component* component, std::string_view method, const MethodArg& arg) {
    const TypeInfo* t = Of(component);
    if (!t) return false;
    const MethodInfo* m = t->record.FindMethod(method);
    if (!m) return false;
    m->invoke(t->self(component), arg);
    return true;
}

} // namespace TypeRegistry

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

bool LoadVec2(const Json& j, Vec2& out, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        out = {j["x"].get<float>(), j["y"].get<float>()};
        return true;
    }
    ctx.Error("expected [x, y], found " + JsonTypeName(j));
    return false;
}

bool LoadVec3(const Json& j, Vec3& out, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        bool numbers = true;
        for (auto& e : j) numbers = numbers && e.is_number();
        if (numbers) {
            out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
            return true;
        }
    }
    ctx.Error("expected [x, y] or [x, y, z], found " + JsonTypeName(j));
    return false;
}

bool LoadQuat(const Json& j, Quat& out, LoadContext& ctx) {
    if (j.is_number()) {
        out = Quat::AngleZ(j.get<float>());
        return true;
    }
    Vec3 e;
    if (j.is_array() && j.size() == 3) {
        // LoadVec3 reports a bad element itself.
        if (!LoadVec3(j, e, ctx)) return false;
        out = Quat::Euler(e);
        return true;
    }
    ctx.Error("expected a z angle or [x, y, z] degrees, found " + JsonTypeName(j));
    return false;
}

bool LoadColor(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (Color::Parse(j.get<std::string>().c_str(), out)) return true;
        ctx.Error("bad colour '" + j.get<std::string>() + "' (use #RRGGBB or #RRGGBBAA)");
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool numbers = true;
        for (auto& e : j) numbers = numbers && e.is_number();
        if (numbers) {
            out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
            return true;
        }
    }
    ctx.Error("expected a colour, found " + JsonTypeName(j));
    return false;
}

bool LoadRecordFields(const RecordInfo& info, void* self, const Json& j, LoadContext& ctx,
                      std::initializer_list<std::string_view> skipKeys) {
    bool ok = true;
    std::string base = ctx.fieldPath;
    for (auto& [key, value] : j.items()) {
        bool skip = false;
        for (auto k : skipKeys) skip = skip || k == key;
        if (skip) continue;
        ctx.fieldPath = base.empty() ? key : base + "." + key;
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            ctx.Error("unknown field");
            ok = false;
            continue;
        }
        ok = f->load(self, value, ctx) && ok;
    }
    ctx.fieldPath = base;
    return ok;
}

} // namespace eng
