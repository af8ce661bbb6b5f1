#pragma once
// Builds scene objects from JSON data: scene files (content/scenes/<Name>.json) and object
// templates (any content path). The format is described in docs/CONTENT.md.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {

class World;
class SceneObject;

namespace SceneLoader {
bool ReadSceneFile(const std::string& name, Json& out, std::string& file);
// Builds every root object of a scene; all or nothing. Errors are logged, one line each.
// beforePlacing runs once the scene has loaded without errors, just before its objects enter
// the world (the world uses it to clear the old scene only when the new one is good).
bool BuildScene(World& world, const Json& scene, const std::string& file,
                const std::function<void()>& beforePlacing = {});
// Builds one object tree from a template resource under parent; null (logged) on failure.
SceneObject* Instantiate(World& world, const std::string& templatePath, SceneObject* parent,
                         Vec3 position, Quat rotation);
SceneObject* Instantiate(World& world, const std::string& templatePath, SceneObject* parent = nullptr);
void ClearCache();
} // namespace SceneLoader

// A field naming an object template by resource path.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    // In the current world, under parent at a world position and rotation.
    SceneObject* Instantiate(SceneObject* parent, Vec3 position, Quat rotation = {}) const;
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    std::string path_;
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Load(const Json& j, TemplateRef& out, LoadContext& ctx);
};

// Instantiates a template in the current world.
SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent, Vec3 position, Quat rotation = {});
SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent = nullptr);

} // namespace eng
