#pragma once
// The player's persistent key-value store of integers. The game reads and writes it through
// Store(); which implementation sits behind it (SQLite on disk, memory in tests) is chosen
// once at start-up with SetStore.
#include <map>
#include <memory>
#include <string>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or defaultValue when the key is missing or its value is unusable.
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    // Each write is durable on its own when it returns; there is no flush.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    // Deleting a missing key is a no-op.
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every key with an integer value (a play record keeps them to start its replay alike).
    virtual std::map<std::string, int> Entries() = 0;

    // Writes between BeginBatch and the matching EndBatch are kept together: all of them are
    // stored, or none. Batches may nest; the outermost EndBatch writes.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Once a frame, with its real duration (a store waiting for its file tries it again).
    virtual void Tick(float realSeconds) {}
};

// Holds a batch open on a store for its lifetime.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
    ~StoreBatch() { store_.EndBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
};

// Lives only as long as the process: tests, and the fallback when no file can be used.
class MemoryKeyValueStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, int> Entries() override { return values_; }

private:
    std::map<std::string, int> values_;
};

// The store the game uses. Until SetStore is called this is an empty in-memory store.
KeyValueStore& Store();
// Replaces the current store (the previous one is destroyed); null installs a fresh
// in-memory store.
void SetStore(std::unique_ptr<KeyValueStore> store);

} // namespace eng
