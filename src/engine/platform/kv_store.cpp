/*
 * Keeps integers in a map and holds the one store that Store() hands out, starting with an
 * in-memory one.
 */
#include "engine/platform/kv_store.h"

namespace eng {

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) {
    // Looked up with find because operator[] would insert the missing key, and HasKey would then
    // report it.
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryKeyValueStore::HasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryKeyValueStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryKeyValueStore::DeleteAll() { values_.clear(); }

namespace {
std::unique_ptr<KeyValueStore>& CurrentStore() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryKeyValueStore>();
    return store;
}
} // namespace

KeyValueStore& Store() { return *CurrentStore(); }

// A reference obtained from Store() earlier dangles after this call.
void SetStore(std::unique_ptr<KeyValueStore> store) {
    CurrentStore() = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

} // namespace eng
