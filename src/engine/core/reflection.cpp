/*
 * Keeps the table of component types, looked up by data name or by C++ type, and turns JSON into
 * records, vectors, rotations and colours. Registrars fill the table through Add; Invoke then goes
 * from a live component to its type, to a named method, to the call. LoadRecordFields walks a JSON
 * object and hands the values to the loaders stored under their keys. The loaders report a
 * mismatch through the LoadContext and return false, so a caller need not add an error of its own.
 */
#include "engine/core/reflection.h"

#include <map>

#include "engine/core/log.h"

namespace eng {

// A linear scan in which the first match wins. Reflector::Field appends without looking for an
// earlier entry, so a name listed twice resolves to the first listing.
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
// A function-local static, built on first use: ENG_COMPONENT registrars run during static
// initialisation, whose order between source files is not fixed, so a plain global might not be
// constructed yet.
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

// The first type under a name stays, and a later one is dropped together with its info. One C++
// type added under two names is found by both, but the lookup by type gives the one added last.
void Add(std::unique_ptr<TypeInfo> info) {
    auto& r = R();
    if (r.byName.count(info->name())) {
        Log::Error("Component type '" + info->name() + "' is registered twice");
        return;
    }
    r.byName[info->name()] = info.get();
    r.byType[info->type] = info.get();
    // The maps hold raw pointers, which survive growth of the vector because only the unique_ptrs
    // move. This line must come last, since info is null after it.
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

// Uses the dynamic type of the object, so a derived type that was not registered finds nothing
// rather than its base's entry.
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
    // self() first turns the Component* into the T* that the stored lambda casts back to; the two
    // addresses can differ under multiple inheritance. True means the method was found, not that
    // the argument fitted: the string "abc" reaches an int method as 0.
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

namespace {
// The pieces of a vector or colour are float fields too: a number beyond float is reported
// rather than turned into infinity.
bool FloatPiece(const Json& j, float& out, LoadContext& ctx) {
    return FieldCodec<float>::Load(j, out, ctx);
}
bool AllNumbers(const Json& j) {
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}
} // namespace

std::string JsonBrief(const Json& j) {
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " keys";
    if (j.is_string()) {
        // Built by appending: GCC 12 misreads `"literal" + std::string&&` as an oversized copy.
        std::string quoted = "\"";
        quoted += Log::Shown(j.get_ref<const std::string&>(), 60);
        quoted += '"';
        return quoted;
    }
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool LoadVec2(const Json& j, Vec2& out, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && AllNumbers(j)) {
        Vec2 v;
        // Read into a local so that a bad second number leaves out as it was.
        if (!FloatPiece(j[0], v.x, ctx) || !FloatPiece(j[1], v.y, ctx)) return false;
        out = v;
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        Vec2 v;
        if (!FloatPiece(j["x"], v.x, ctx) || !FloatPiece(j["y"], v.y, ctx)) return false;
        out = v;
        return true;
    }
    ctx.Error("expected [x, y], found " + JsonTypeName(j));
    return false;
}

bool LoadVec3(const Json& j, Vec3& out, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3) && AllNumbers(j)) {
        Vec3 v;
        if (!FloatPiece(j[0], v.x, ctx) || !FloatPiece(j[1], v.y, ctx)) return false;
        if (j.size() == 3 && !FloatPiece(j[2], v.z, ctx)) return false;
        out = v;
        return true;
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
    // The length is checked here because LoadVec3 would also accept two numbers.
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
    if (j.is_array() && (j.size() == 3 || j.size() == 4) && AllNumbers(j)) {
        Color c;
        if (!FloatPiece(j[0], c.r, ctx) || !FloatPiece(j[1], c.g, ctx) || !FloatPiece(j[2], c.b, ctx)) return false;
        c.a = 1.0f;
        if (j.size() == 4 && !FloatPiece(j[3], c.a, ctx)) return false;
        out = c;
        return true;
    }
    ctx.Error("expected a colour, found " + JsonTypeName(j));
    return false;
}

bool LoadRecordFields(const RecordInfo& info, void* self, const Json& j, LoadContext& ctx,
                      std::initializer_list<std::string_view> skipKeys) {
    bool ok = true;
    // Taken before the first push, when the path is still the caller's. At the top, key "speed"
    // gets no separator; inside a record already on the path, key "x" is joined with a dot.
    const bool top = ctx.fieldPath.empty();
    for (auto& [key, value] : j.items()) {
        bool skip = false;
        // Keys in skipKeys are neither loaded nor reported as unknown.
        for (auto k : skipKeys) skip = skip || k == key;
        if (skip) continue;
        const size_t mark = ctx.PushField(top ? "" : ".", key);
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            ctx.Error("unknown field");
            ok = false;
        } else {
            // The load stands before "&& ok" so that it still runs after an earlier failure and
            // one pass reports the errors of several fields. Fields that did load stay written
            // even when the result is false.
            ok = f->load(self, value, ctx) && ok;
        }
        ctx.PopField(mark);
    }
    return ok;
}

} // namespace eng
