#pragma once
// The player's store while its file cannot be opened (no room for its shared-memory file, a
// folder that cannot be written, another process holding it): play goes on with the values
// in memory, and the file is tried again every few seconds of play. Once it opens, this
// play's changes are written to it in one batch and every call goes to it from then on.
// A file that turns out to hold values this play did not start from (they could not be read
// at the start) keeps them: this play's changes are dropped then, with an error line, rather
// than a fresh start written over saved progress.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/kv_store.h"

namespace eng {

class ReopeningKeyValueStore : public KeyValueStore {
public:
    // Null while the file cannot be opened; it logs nothing then.
    using Opener = std::function<std::unique_ptr<KeyValueStore>()>;
    static constexpr float kRetrySeconds = 2;

    // values: what play starts with; fromFile: whether they are the file's own.
    ReopeningKeyValueStore(std::string name, Opener open, std::map<std::string, int> values, bool fromFile);
    // One last try, so changes made after space came back are not lost.
    ~ReopeningKeyValueStore() override;

    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, int> Entries() override;
    void BeginBatch() override;
    void EndBatch() override;
    void Tick(float realSeconds) override;

    bool opened() const { return file_ != nullptr; }

private:
    // Opens the file and hands it this play's changes; false while it cannot be opened.
    bool TryOpen();

    std::string name_;
    Opener open_;
    MemoryKeyValueStore memory_;
    bool fromFile_;
    std::unique_ptr<KeyValueStore> file_;
    // This play's changes, to be written once the file opens; nullopt deletes the key.
    std::map<std::string, std::optional<int>> changes_;
    bool clearAll_ = false;
    int batch_ = 0;
    float untilRetry_ = kRetrySeconds;
};

} // namespace eng
