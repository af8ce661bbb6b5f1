/*
 * Gathers load errors with their place and holds references by path back until the objects exist.
 * DeferReference stores the current objectPath and fieldPath with each request; ResolveReferences
 * puts them back during lookup and assignment, so a late error still names its field.
 */
#include "engine/core/load_context.h"

#include "engine/core/scene_object.h"

namespace eng {

void LoadContext::Error(const std::string& what) {
    std::string msg = file_;
    if (!objectPath.empty()) msg += ": object '" + objectPath + "'";
    if (!fieldPath.empty()) msg += ": field '" + fieldPath + "'";
    msg += ": " + what;
    errors_.push_back(std::move(msg));
}

void LoadContext::DeferReference(std::string path, std::string wanted, std::function<bool(SceneObject*)> assign) {
    deferred_.push_back({std::move(path), std::move(wanted), objectPath, fieldPath, std::move(assign)});
}

SceneObject* LoadContext::FindByPath(const std::string& path) const {
    // Once a template root is set, the scene roots are not searched.
    if (templateRoot_) return templateRoot_->Find(path);
    // In a scene a path starts with a root object's name.
    return SceneObject::FindUnder(sceneRoots_, path);
}

void LoadContext::ResolveReferences() {
    // Taken out first, so a reference deferred by an assign callback goes into the emptied list
    // instead of disturbing this loop; it then waits for another call.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& d : pending) {
        std::string savedObject = objectPath, savedField = fieldPath;
        objectPath = d.objectPath;
        fieldPath = d.fieldPath;
        SceneObject* o = FindByPath(d.path);
        if (!o) Error("unresolved reference '" + d.path + "'");
        else if (!d.assign(o)) Error("'" + d.path + "' has no " + d.wanted);
        objectPath = savedObject;
        fieldPath = savedField;
    }
}

} // namespace eng
