/*
 * Finds content files by relative path, reads them as text or JSON, and caches objects made by
 * loaders registered per C++ type. ReadText and ReadJson both go through Locate and then
 * ReadLocated, and JSON passes a depth check before it is parsed. LoadAny looks in the cache, then
 * calls the type's loader with the path. Root, loaders and cache share one state built on first
 * use.
 */
#include "engine/core/resources.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace eng::Resources {

namespace {
struct State {
    std::string root = RICOCHET_CONTENT_DIR;
    std::map<std::type_index, AnyLoader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};
State& S() {
    static State s;
    return s;
}
} // namespace

const std::string& ContentRoot() { return S().root; }
void SetContentRoot(std::string root) {
    S().root = std::move(root);
    // Cache keys hold paths relative to the root, so old entries would answer for files of the new
    // one. Loaders stay registered, and objects already handed out live on through their
    // shared_ptr.
    S().cache.clear();
}

std::string Locate(const std::string& path) {
    namespace fs = std::filesystem;
    // Resources live under the content root: a path that climbs out of it or starts from
    // the file system's root names no resource.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/' || path.front() == '\\' ||
        path.find('\0') != std::string::npos)
        return {};
    std::error_code ec;
    // The exact name is tried first, then the extensions in this order: with both "table.txt" and
    // "table.json" present, "table" gives the .txt file. The error code overload keeps a failed
    // lookup from throwing.
    for (const char* ext : {"", ".txt", ".json", ".csv"}) {
        fs::path p = fs::path(ContentRoot()) / (path + ext);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

namespace {
// The text of a located resource; a file that turned into something else since it was
// located (a FIFO, a folder) is refused, never waited on.
std::optional<std::string> ReadLocated(const std::string& file, std::string& error) {
    std::string text;
    if (RegularFile::Read(file, text, error) != RegularFile::Status::Ok) return std::nullopt;
    return text;
}
} // namespace

// A resource that is not found gives nullopt silently; only one that was found but could not be
// read is logged. ReadJson logs neither and reports both through error.
std::optional<std::string> ReadText(const std::string& path) {
    std::string file = Locate(path);
    if (file.empty()) return std::nullopt;
    std::string error;
    auto text = ReadLocated(file, error);
    if (!text) Log::Error("Resource '" + path + "': " + error);
    return text;
}

bool ReadJson(const std::string& path, Json& out, std::string* error) {
    std::string file = Locate(path);
    if (file.empty()) {
        if (error) *error = "no resource '" + path + "' under " + ContentRoot();
        return false;
    }
    std::string why;
    auto text = ReadLocated(file, why);
    if (!text) {
        if (error) *error = why;
        return false;
    }
    return ParseJson(*text, out, file, error);
}

bool ParseJson(std::string_view text, Json& out, const std::string& where, std::string* error) {
    // Every reader of the result walks it recursively; a bound here keeps them all safe.
    if (size_t at = DeeperThan(text, kMaxJsonDepth); at != std::string_view::npos) {
        if (error)
            *error = where + ": JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                     std::to_string(at);
        return false;
    }
    try {
        // parse throws before the assignment, so out keeps its old value on an error.
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        if (error) *error = where + ": JSON error at byte " + std::to_string(e.byte) + ": " + Log::Shown(e.what());
        return false;
    } catch (const Json::exception& e) {
        // A number beyond double ("1e400") and the like.
        if (error) *error = where + ": JSON error: " + Log::Shown(e.what());
        return false;
    }
    return true;
}

// Returns the byte offset of the first bracket that goes past the limit: "[[1]]" with limit 1
// gives 1. Brackets inside strings do not count. It doesn't check that brackets match; that is
// left to the parser.
size_t DeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

void RegisterLoader(std::type_index type, AnyLoader loader) { S().loaders[type] = std::move(loader); }
bool HasLoader(std::type_index type) { return S().loaders.count(type) != 0; }

// Null means either that no loader is registered, which HasLoader can tell apart, or that the
// loader returned null.
std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path) {
    auto& s = S();
    auto key = std::make_pair(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) return nullptr;
    auto value = lit->second(path);
    // A null result is not cached, so the next call tries the loader again. The key is the path as
    // given: "table" and "table.json" are separate entries even when they lead to the same file.
    if (value) s.cache[key] = value;
    return value;
}

void ClearCache() { S().cache.clear(); }

} // namespace eng::Resources
