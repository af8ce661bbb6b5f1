/*
 * Turns JSON into trees of scene objects, which are built detached and enter the world only if
 * loading recorded no error. Builder walks one JSON tree, making each object with its components
 * and children, and starts a nested Builder with its own LoadContext where an entry names a
 * template. Most problems are gathered in the context instead of stopping the walk, so one load
 * can report several. The calling function then resolves references, checks the context, and
 * places or discards the result. Parsed templates stay in one shared cache until ClearCache
 * empties it.
 */
#include "engine/core/scene_loader.h"

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// A template read once, with the file it came from: effects and enemies are built from
// templates many times a second, and looking the file up again each time (a file system
// query per candidate name) cost more than building the objects in the browser.
struct CachedTemplate {
    Json object;
    std::string file;
};
// Map nodes do not move on insertion, so a CachedTemplate pointer stays good while nested
// templates are added during a build. Only clearing the cache ends its life.
std::map<std::string, CachedTemplate>& TemplateCache() {
    static std::map<std::string, CachedTemplate> cache;
    return cache;
}

// A template file holds one object, either at its root or under "object".
const CachedTemplate* ReadTemplate(const std::string& path, std::string& error) {
    auto& cache = TemplateCache();
    auto it = cache.find(path);
    if (it == cache.end()) {
        Json j;
        // A failed read leaves nothing in the cache, so the next request for the same path tries
        // the file again.
        if (!Resources::ReadJson(path, j, &error)) return nullptr;
        if (j.is_object() && j.contains("object")) j = j["object"];
        it = cache.emplace(path, CachedTemplate{std::move(j), Resources::Locate(path)}).first;
    }
    return &it->second;
}

// A member of a JSON object by name, or null: one look-up, without measuring the name again.
const Json* Member(const Json& object, std::string_view name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Builds the objects of one JSON document and reports into one LoadContext. It holds both the
// world and the context by reference, so they must outlive it.
class Builder {
public:
    Builder(World& world, LoadContext& ctx) : world_(world), ctx_(ctx) {}

    SceneObject* Build(const Json& j, SceneObject* parent, const std::string& parentPath, int depth);

private:
    bool LoadComponent(SceneObject* o, const Json& cj, bool isTransform);
    // "enabled" and the type's own fields, for a new component or an override.
    bool LoadFields(const TypeInfo* info, Component* c, const Json& fields);
    // t: the object's "transform" entry, if it has one.
    std::unique_ptr<Transform> MakeTransform(const Json* t);

    World& world_;
    LoadContext& ctx_;
};

// Picks the transform before the object exists, because an object gets its transform at
// construction and keeps it. Null is an ordinary result: without a usable "type" the SceneObject
// constructor makes a plain Transform. An unknown type also gives null but records an error, which
// fails the load later.
std::unique_ptr<Transform> Builder::MakeTransform(const Json* entry) {
    if (!entry) return nullptr;
    const Json& t = *entry;
    const Json* typeName = t.is_object() ? Member(t, "type") : nullptr;
    if (!typeName || !typeName->is_string()) return nullptr;
    const std::string& type = typeName->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || !info->isTransform || !info->factory) {
        ctx_.Error("unknown transform type '" + type + "'");
        return nullptr;
    }
    // The isTransform check above is what makes this static cast valid. Release and rewrap hand
    // the ownership over without a gap in which anything could throw.
    auto c = info->factory();
    return std::unique_ptr<Transform>(static_cast<Transform*>(c.release()));
}

// For a transform this only fills in fields, since the object already has one. For other types it
// creates the component, attaches it and then loads it. The result tells whether this entry
// loaded; Build ignores it and relies on the errors in the context.
bool Builder::LoadComponent(SceneObject* o, const Json& cj, bool isTransform) {
    if (!cj.is_object()) {
        ctx_.Error("a component must be an object, found " + JsonTypeName(cj));
        return false;
    }
    Component* c = nullptr;
    const TypeInfo* info = nullptr;
    if (isTransform) {
        c = o->transform();
        info = TypeRegistry::Of(c);
    } else {
        const Json* typeName = Member(cj, "type");
        if (!typeName || !typeName->is_string()) {
            ctx_.Error("a component needs a \"type\"");
            return false;
        }
        const std::string& type = typeName->get_ref<const std::string&>();
        info = TypeRegistry::Find(type);
        if (!info || info->isTransform) {
            ctx_.Error("unknown component type '" + type + "'");
            return false;
        }
        if (!info->factory) {
            ctx_.Error("component type '" + type + "' cannot be created from data");
            return false;
        }
        // The object is still detached and therefore inactive, so attaching runs no Awake or
        // OnEnable. The hooks wait for placement, when the fields below have been loaded.
        c = o->AttachComponent(info->factory());
    }
    if (!c || !info) return false;
    return LoadFields(info, c, cj);
}

bool Builder::LoadFields(const TypeInfo* info, Component* c, const Json& fields) {
    // The prefix for error messages while this component loads. It is cleared at the end so that
    // later errors about the object itself do not name a component.
    ctx_.fieldPath = info->name();
    bool ok = true;
    if (const Json* enabled = Member(fields, "enabled")) {
        if (enabled->is_boolean()) c->SetEnabled(enabled->get<bool>());
        else { ctx_.fieldPath = info->name() + ".enabled"; ctx_.Error("expected a boolean"); ok = false; }
        ctx_.fieldPath = info->name();
    }
    // The call stands left of "&& ok" so that it runs even after a bad "enabled", and errors in
    // the other fields are reported in the same load.
    ok = LoadRecordFields(info->record, info->self(c), fields, ctx_, {"type", "enabled"}) && ok;
    ctx_.fieldPath.clear();
    return ok;
}

// The keys an object entry may have, found in one pass over its keys: templates are built
// every time an enemy or an effect appears, and looking each key up by name was a tenth of it.
enum ObjectKey { kName, kTag, kActive, kPersistent, kTransform, kComponents, kChildren, kTemplate, kOverrides, kKeyCount };
// The strings must stay in the order of ObjectKey, because the index found here is used as the
// enum value: "tag" is at 1, which is kTag. A new key needs both an enum value before kKeyCount
// and its string at the same position.
constexpr std::string_view kObjectKeys[kKeyCount] = {"name", "tag", "active", "persistent", "transform",
                                                     "components", "children", "template", "overrides"};

// Creates one object and, through recursion, its subtree. Null means that no object could be made
// and that the reason is in the context. Errors in tags, components, overrides or children still
// return the object, so callers must check the context as well as the pointer.
SceneObject* Builder::Build(const Json& j, SceneObject* parent, const std::string& parentPath, int depth) {
    if (!j.is_object()) {
        ctx_.objectPath = parentPath;
        ctx_.Error("an object must be a JSON object, found " + JsonTypeName(j));
        return nullptr;
    }
    const Json* at[kKeyCount] = {};
    std::vector<const std::string*> unknown;
    for (auto& [key, value] : j.items()) {
        const std::string_view k = key;
        int i = 0;
        while (i < kKeyCount && kObjectKeys[i] != k) ++i;
        if (i < kKeyCount) at[i] = &value;
        else unknown.push_back(&key);
    }
    std::string name = at[kName] && at[kName]->is_string() ? at[kName]->get<std::string>() : "Object";
    // The path serves error messages: parent "Canvas/Menu" and name "Play" give
    // "Canvas/Menu/Play".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.objectPath = path;

    SceneObject* o = nullptr;
    if (at[kTemplate]) {
        // An instance of another template, with what this entry adds or overrides.
        if (!at[kTemplate]->is_string()) {
            ctx_.Error("\"template\" must be a resource path");
            return nullptr;
        }
        // Depth counts template nesting only; children pass it on unchanged. A template that
        // contains itself is expanded at depths 0 to 16 and stopped at 17, instead of recursing
        // until the stack runs out.
        if (depth > 16) {
            ctx_.Error("templates nest too deeply (a template that contains itself?)");
            return nullptr;
        }
        std::string tpath = at[kTemplate]->get<std::string>();
        std::string error;
        const CachedTemplate* tj = ReadTemplate(tpath, error);
        if (!tj) {
            ctx_.Error("missing template '" + tpath + "'" + (error.empty() ? "" : " (" + error + ")"));
            return nullptr;
        }
        // The nested template gets its own context, so its references are resolved against its own
        // root and its errors belong to its own file. The entry's additions and overrides below
        // are loaded with the outer context.
        LoadContext inner(tj->file, &world_);
        Builder b(world_, inner);
        o = b.Build(tj->object, nullptr, "", depth + 1);
        if (o) {
            inner.SetTemplateRoot(o);
            inner.ResolveReferences();
        }
        // The inner context ends with this block, so its errors must be copied out or the outer
        // load would count as good. Each level adds its prefix, giving "in template 'a': in
        // template 'b': ..." for nested ones.
        for (auto& e : inner.errors()) ctx_.Error("in template '" + tpath + "': " + e);
        if (!o) return nullptr;
        ctx_.objectPath = path;
        if (at[kName]) o->SetName(name);
    } else {
        o = world_.CreateDetached(name, MakeTransform(at[kTransform]));
    }
    // A null parent must not be passed on: SetParent would take it as a request to become a world
    // root and mark the half-built object as placed. False keeps the local values, which are what
    // the data describes.
    if (parent) o->SetParent(parent, false);

    // Unknown keys are reported only now, when the object exists; they count as errors and so fail
    // the whole load.
    for (const std::string* key : unknown) ctx_.Error("unknown key '" + *key + "'");
    if (at[kTag]) {
        if (at[kTag]->is_string()) o->SetTag(at[kTag]->get<std::string>());
        else ctx_.Error("\"tag\" must be a string");
    }
    if (at[kActive]) {
        if (at[kActive]->is_boolean()) o->SetActive(at[kActive]->get<bool>());
        else ctx_.Error("\"active\" must be a boolean");
    }
    if (at[kPersistent]) {
        if (at[kPersistent]->is_boolean()) o->SetPersistent(at[kPersistent]->get<bool>());
        else ctx_.Error("\"persistent\" must be a boolean");
    }
    if (at[kTransform]) LoadComponent(o, *at[kTransform], true);
    if (at[kComponents]) {
        if (!at[kComponents]->is_array()) ctx_.Error("\"components\" must be an array");
        else
            for (auto& cj : *at[kComponents]) {
                ctx_.objectPath = path;
                LoadComponent(o, cj, false);
            }
    }
    // Runs after "components", but the template's components come first in the list, so they are
    // matched before any this entry adds. Only the first component of a type is reached. The
    // transform is in the list too and can be overridden by its type name.
    if (at[kOverrides]) {
        // Field values for components the template already has, by type name.
        const Json& ov = *at[kOverrides];
        if (!ov.is_object()) ctx_.Error("\"overrides\" must be an object");
        else
            for (auto& [type, fields] : ov.items()) {
                ctx_.objectPath = path;
                const TypeInfo* info = TypeRegistry::Find(type);
                Component* target = nullptr;
                if (info)
                    for (auto& c : o->components())
                        if (TypeRegistry::Of(c.get()) == info) { target = c.get(); break; }
                if (!target) {
                    ctx_.Error("override for a component the object does not have: '" + type + "'");
                    continue;
                }
                if (!fields.is_object()) { ctx_.Error("override of '" + type + "' must be an object"); continue; }
                LoadFields(info, target, fields);
            }
    }
    // A child that cannot be built is skipped and its siblings are still tried; the recorded error
    // fails the load at the end.
    if (at[kChildren]) {
        if (!at[kChildren]->is_array()) ctx_.Error("\"children\" must be an array");
        else
            for (auto& cj : *at[kChildren]) Build(cj, o, path, depth);
    }
    // Building children moved the context's path to theirs, so it is set back for the caller.
    ctx_.objectPath = path;
    return o;
}

void LogErrors(const LoadContext& ctx) {
    for (auto& e : ctx.errors()) Log::Error(e);
}

} // namespace

namespace SceneLoader {

// The located file name is stored before the read, so the caller gets it even when false is
// returned.
bool ReadSceneFile(const std::string& name, Json& out, std::string& file) {
    std::string error;
    std::string path = "scenes/" + name;
    file = Resources::Locate(path);
    if (!Resources::ReadJson(path, out, &error)) {
        Log::Error("Cannot load scene '" + name + "': " + error);
        return false;
    }
    return true;
}

// Works in two phases: all roots are built and linked detached, then placed together. Until
// beforePlacing is called the current scene has not been touched, so a failed load leaves it
// running.
bool BuildScene(World& world, const Json& scene, const std::string& file, const std::function<void()>& beforePlacing) {
    LoadContext ctx(file, &world);
    const Json* objects = nullptr;
    if (scene.is_object() && scene.contains("objects")) objects = &scene["objects"];
    if (!objects || !objects->is_array()) {
        ctx.Error("a scene needs an \"objects\" array");
        LogErrors(ctx);
        return false;
    }
    std::vector<SceneObject*> roots;
    Builder b(world, ctx);
    for (auto& oj : *objects) {
        SceneObject* o = b.Build(oj, nullptr, "", 0);
        // A root that failed has left an error in the context, so the scene is refused below even
        // though the loop goes on.
        if (o) {
            roots.push_back(o);
            ctx.AddSceneRoot(o);
        }
    }
    ctx.objectPath.clear();
    // References wait until all roots are registered, so an object may refer to one that comes
    // later in the file.
    ctx.ResolveReferences();
    if (ctx.HasErrors()) {
        LogErrors(ctx);
        for (SceneObject* r : roots) world.DiscardDetached(r);
        return false;
    }
    if (beforePlacing) beforePlacing();
    for (SceneObject* r : roots) world.Place(r, nullptr, false);
    return true;
}

// Builds a template's tree, detached; null (with the errors logged) when it fails.
static SceneObject* BuildTemplate(World& world, const std::string& templatePath) {
    std::string error;
    const CachedTemplate* tj = ReadTemplate(templatePath, error);
    if (!tj) {
        Log::Error("Cannot instantiate template '" + templatePath + "': " + error);
        return nullptr;
    }
    LoadContext ctx(tj->file, &world);
    Builder b(world, ctx);
    SceneObject* o = b.Build(tj->object, nullptr, "", 0);
    if (o) {
        ctx.SetTemplateRoot(o);
        ctx.ResolveReferences();
    }
    // An object may exist and still have errors, including those copied from nested templates. It
    // is dropped then, never returned half loaded.
    if (ctx.HasErrors() || !o) {
        LogErrors(ctx);
        // Freed with the frame's other destroyed objects: this may run in the middle of a
        // pass, where sweeping the world's lists now would pull them from under it.
        if (o) world.DiscardDetached(o);
        return nullptr;
    }
    return o;
}

SceneObject* Instantiate(World& world, const std::string& templatePath, SceneObject* parent, Vec3 position,
                         Quat rotation) {
    SceneObject* o = BuildTemplate(world, templatePath);
    if (!o) return nullptr;
    // Placed before the hooks run, so Awake already sees the final pose.
    Transform* pt = parent && parent->IsAlive() ? parent->transform() : nullptr;
    // The given pose is in world space, but the transform stores values relative to its parent.
    // With an unrotated, unscaled parent at (10, 0, 0), the position (12, 0, 0) becomes the local
    // (2, 0, 0).
    o->transform()->SetLocalPosition(pt ? pt->InverseTransformPoint(position) : position);
    // Parent rotation times this local rotation gives the requested world rotation back, so the
    // inverse must stand on the left.
    o->transform()->SetLocalRotation(pt ? pt->rotation().Inverse() * rotation : rotation);
    world.Place(o, parent, false);
    return o;
}

SceneObject* Instantiate(World& world, const std::string& templatePath, SceneObject* parent) {
    SceneObject* o = BuildTemplate(world, templatePath);
    // Keeps the template's own local placement under the parent.
    if (o) world.Place(o, parent, false);
    return o;
}

// Later requests read the files again. Must not be called during a build, which holds pointers
// into the cache.
void ClearCache() { TemplateCache().clear(); }

} // namespace SceneLoader

SceneObject* TemplateRef::Instantiate(SceneObject* parent, Vec3 position, Quat rotation) const {
    World* w = World::Current();
    // An empty reference is a field left unset, so it gives null without logging an error.
    if (!w || path_.empty()) return nullptr;
    return SceneLoader::Instantiate(*w, path_, parent, position, rotation);
}

SceneObject* TemplateRef::Instantiate(SceneObject* parent) const {
    World* w = World::Current();
    if (!w || path_.empty()) return nullptr;
    return SceneLoader::Instantiate(*w, path_, parent);
}

// Null and the empty string both load as an empty reference. Any other path must exist, so a
// misspelt one is reported when the scene loads and not at the first spawn.
bool FieldCodec<TemplateRef>::Load(const Json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) { out = TemplateRef(); return true; }
    if (!j.is_string()) { ctx.Error("expected a template path, found " + JsonTypeName(j)); return false; }
    std::string path = j.get<std::string>();
    // The cache is asked first to spare a file query. The template is only located, not parsed, so
    // a template may hold a reference to itself without recursion; errors inside it show up when
    // it is instantiated.
    if (!path.empty() && !TemplateCache().count(path) && Resources::Locate(path).empty()) {
        ctx.Error("missing template '" + path + "'");
        return false;
    }
    out = TemplateRef(path);
    return true;
}

// Without a current world this returns null and logs nothing.
SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent, Vec3 position, Quat rotation) {
    World* w = World::Current();
    return w ? SceneLoader::Instantiate(*w, templatePath, parent, position, rotation) : nullptr;
}

SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent) {
    World* w = World::Current();
    return w ? SceneLoader::Instantiate(*w, templatePath, parent) : nullptr;
}

} // namespace eng
