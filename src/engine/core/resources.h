#pragma once
// Resources by path under content/, without extension ("Localization/en", "TeachManager").
// A missing resource is an empty result, never a crash. Typed resources (sprites, clips,
// sounds, fonts) come from loaders that their modules register.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/reflection.h"

namespace eng {

namespace Resources {
const std::string& ContentRoot();
void SetContentRoot(std::string root);
// The file for a resource path: the path itself, or with .txt, .json, .csv; empty if none.
std::string Locate(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);
// Parses a JSON resource; on failure logs nothing and puts a message naming the file in error.
bool ReadJson(const std::string& path, Json& out, std::string* error = nullptr);
// Parses JSON text (where names it in the error). Nesting deeper than kMaxJsonDepth is an
// error; so is a number beyond double. The error quotes little of the text.
constexpr int kMaxJsonDepth = 100;
bool ParseJson(std::string_view text, Json& out, const std::string& where, std::string* error = nullptr);
// The offset of the first bracket nested deeper than limit, or npos.
size_t DeeperThan(std::string_view text, int limit);

using AnyLoader = std::function<std::shared_ptr<void>(const std::string& path)>;
void RegisterLoader(std::type_index type, AnyLoader loader);
bool HasLoader(std::type_index type);
// Loads once and caches; null when the loader finds nothing or no loader is registered.
std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path);
void ClearCache();

template <class T>
void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    RegisterLoader(typeid(T), [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
}
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
}
} // namespace Resources

// A field that names a typed resource by path.
template <class T>
class Asset {
public:
    Asset() = default;
    explicit Asset(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    T* get() const {
        if (!cache_ && !path_.empty()) cache_ = Resources::Load<T>(path_);
        return cache_.get();
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Set(std::string path) { path_ = std::move(path); cache_.reset(); }
    void Set(std::string path, std::shared_ptr<T> value) { path_ = std::move(path); cache_ = std::move(value); }

private:
    std::string path_;
    mutable std::shared_ptr<T> cache_;
};

template <class T>
struct FieldCodec<Asset<T>> {
    static bool Load(const Json& j, Asset<T>& out, LoadContext& ctx) {
        if (j.is_null()) { out = Asset<T>(); return true; }
        if (!j.is_string()) { ctx.Error("expected a resource path, found " + JsonTypeName(j)); return false; }
        std::string path = j.get<std::string>();
        if (path.empty()) { out = Asset<T>(); return true; }
        if (!Resources::HasLoader(typeid(T))) {
            ctx.Error("no loader for the resource type of '" + path + "'");
            return false;
        }
        auto value = Resources::Load<T>(path);
        if (!value) { ctx.Error("missing resource '" + path + "'"); return false; }
        out.Set(path, value);
        return true;
    }
};

} // namespace eng
