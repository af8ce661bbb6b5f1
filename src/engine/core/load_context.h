#pragma once
// State of one data load (a scene file or a template): where we are, the errors found, and
// the references by path that are resolved once every object exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;
class World;

class LoadContext {
public:
    LoadContext(std::string file, World* world) : file_(std::move(file)), world_(world) {}

    const std::string& file() const { return file_; }
    World* world() const { return world_; }

    // Where the reader is; error messages name all three.
    std::string objectPath;
    std::string fieldPath;
    // A nested field's place is added to fieldPath in place and taken off again (PopField),
    // with no copy of the path: templates load many fields whenever an enemy or an effect
    // appears. Each returns the length to go back to.
    size_t PushField(std::string_view separator, std::string_view name) {
        const size_t mark = fieldPath.size();
        fieldPath.append(separator).append(name);
        return mark;
    }
    void PopField(size_t mark) { fieldPath.resize(mark); }

    // Records an error at the current place: "<file>: object '<path>': field '<f>': <what>".
    void Error(const std::string& what);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    // Objects created so far (template root, or the scene's roots), for path references.
    void SetTemplateRoot(SceneObject* root) { templateRoot_ = root; }
    void AddSceneRoot(SceneObject* root) { sceneRoots_.push_back(root); }

    // A reference by path, resolved after every object exists. assign returns false when the
    // object at the path is not of the wanted kind (the why goes in wanted).
    void DeferReference(std::string path, std::string wanted, std::function<bool(SceneObject*)> assign);
    // Resolves every deferred reference; errors name the field they came from.
    void ResolveReferences();
    SceneObject* FindByPath(const std::string& path) const;

private:
    struct Deferred {
        std::string path, wanted, objectPath, fieldPath;
        std::function<bool(SceneObject*)> assign;
    };
    std::string file_;
    World* world_;
    std::vector<std::string> errors_;
    std::vector<Deferred> deferred_;
    SceneObject* templateRoot_ = nullptr;
    std::vector<SceneObject*> sceneRoots_;
};

} // namespace eng
