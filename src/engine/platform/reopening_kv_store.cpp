/*
 * Serves play from a memory store until the opener yields the real one, then forwards each call to
 * that store. While file_ is null, a write goes both to memory_, which answers reads, and to
 * changes_, which holds the latest change per key for replay. Tick counts down to the next
 * TryOpen, and the destructor tries once more if something is still unsaved.
 */
#include "engine/platform/reopening_kv_store.h"

#include "engine/core/log.h"

namespace eng {

ReopeningKeyValueStore::ReopeningKeyValueStore(std::string name, Opener open, std::map<std::string, int> values,
                                               bool fromFile)
    : name_(std::move(name)), open_(std::move(open)), fromFile_(fromFile) {
    // Starting values go to memory_ alone; in changes_ they would be replayed as if play had made
    // them.
    for (auto& [key, value] : values) memory_.SetInt(key, value);
}

ReopeningKeyValueStore::~ReopeningKeyValueStore() {
    // At depth zero TryOpen begins no batch that would wait for an EndBatch that can no longer
    // come.
    batch_ = 0;
    if (file_ || (changes_.empty() && !clearAll_) || TryOpen()) return;
    Log::Error("Key-value store " + name_ + ": still cannot be opened; " +
               std::to_string(changes_.size() + (clearAll_ ? 1 : 0)) + " changes of this play are lost");
}

bool ReopeningKeyValueStore::TryOpen() {
    std::unique_ptr<KeyValueStore> file = open_();
    if (!file) return false;
    std::map<std::string, int> held = file->Entries();
    // After a DeleteAll in play the file's old values no longer matter, so clearAll_ lets the
    // changes through.
    if (!fromFile_ && !held.empty() && !clearAll_) {
        Log::Error("Key-value store " + name_ + ": opened now, but it holds " + std::to_string(held.size()) +
                   " values this play did not start from; they are kept and this play's " +
                   std::to_string(changes_.size()) + " changes are dropped");
    } else {
        StoreBatch batch(*file);
        // The wipe must come first: changes_ holds only what followed the last DeleteAll.
        if (clearAll_) file->DeleteAll();
        for (auto& [key, value] : changes_) {
            if (value) file->SetInt(key, *value);
            else file->DeleteKey(key);
        }
        Log::Warning("Key-value store " + name_ + ": opened now; " + std::to_string(changes_.size()) +
                     " changes kept in memory are saved");
    }
    changes_.clear();
    clearAll_ = false;
    file_ = std::move(file);
    // Repeats the callers' open batches: with batch_ at 2, two EndBatch calls are still to come
    // and need partners.
    for (int i = 0; i < batch_; ++i) file_->BeginBatch();
    return true;
}

void ReopeningKeyValueStore::Tick(float realSeconds) {
    if (file_) return file_->Tick(realSeconds);
    untilRetry_ -= realSeconds;
    if (untilRetry_ > 0) return;
    untilRetry_ = kRetrySeconds;
    TryOpen();
}

int ReopeningKeyValueStore::GetInt(const std::string& key, int defaultValue) {
    return file_ ? file_->GetInt(key, defaultValue) : memory_.GetInt(key, defaultValue);
}

void ReopeningKeyValueStore::SetInt(const std::string& key, int value) {
    if (file_) return file_->SetInt(key, value);
    memory_.SetInt(key, value);
    changes_[key] = value;
}

bool ReopeningKeyValueStore::HasKey(const std::string& key) {
    return file_ ? file_->HasKey(key) : memory_.HasKey(key);
}

void ReopeningKeyValueStore::DeleteKey(const std::string& key) {
    if (file_) return file_->DeleteKey(key);
    memory_.DeleteKey(key);
    changes_[key] = std::nullopt;
}

void ReopeningKeyValueStore::DeleteAll() {
    if (file_) return file_->DeleteAll();
    memory_.DeleteAll();
    changes_.clear();
    clearAll_ = true;
}

std::map<std::string, int> ReopeningKeyValueStore::Entries() {
    return file_ ? file_->Entries() : memory_.Entries();
}

void ReopeningKeyValueStore::BeginBatch() {
    ++batch_;
    if (file_) file_->BeginBatch();
}

void ReopeningKeyValueStore::EndBatch() {
    // An unmatched EndBatch is ignored, so the depth never goes negative.
    if (batch_ == 0) return;
    --batch_;
    if (file_) file_->EndBatch();
}

} // namespace eng
