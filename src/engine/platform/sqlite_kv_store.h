#pragma once
// The player's key-value store in an SQLite file: table kv(key TEXT PRIMARY KEY,
// value INTEGER NOT NULL), write-ahead log kept small, one transaction per write or batch.
// A write that fails (a full disk) is kept in memory, warned about once and written with
// the next write that succeeds; reads see it meanwhile.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteKeyValueStore : public KeyValueStore {
public:
    // Normal survives the process being killed at any moment (see the source); Full also
    // syncs every commit to the disk, which only power loss needs, at ten times the cost.
    enum class Sync { Normal, Full };

    // The store at path, never null. A damaged file is moved aside to
    // "<path>.corrupt-<timestamp>" (with its -wal and -shm files), logged as an error, and the
    // store starts empty at path. A file that cannot be opened now (a full disk, a folder
    // that cannot be written, a lock, a read-only file) gives a store in memory, holding the
    // file's values where they can be read, that tries the file again while playing and
    // saves this play's changes once it opens (ReopeningKeyValueStore), with one warning.
    // A store that is damaged and cannot be moved aside is played in memory, unsaved.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, Sync sync = Sync::Normal);
    // As Open, but null where Open would fall back to memory; quiet leaves out the lines
    // about why it cannot be opened (a retry that fails again says nothing).
    static std::unique_ptr<SqliteKeyValueStore> TryOpen(const std::string& path, Sync sync = Sync::Normal,
                                                        bool quiet = false);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, int> Entries() override;
    void BeginBatch() override;
    void EndBatch() override;

    // Called after every write transaction that reached the file (a platform whose file
    // system lives in memory copies it to lasting storage then).
    static void OnCommitted(std::function<void()> observer);

    // PRAGMA quick_check answers "ok".
    bool IntegrityOk();
    const std::string& path() const { return path_; }

private:
    struct Statements {
        sqlite3_stmt* get = nullptr;
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* del = nullptr;
        sqlite3_stmt* delAll = nullptr;
    };
    SqliteKeyValueStore(std::string path, sqlite3* db, Statements statements);
    // Writes the unsaved changes in one transaction unless a batch is open; false while
    // they cannot be written (they stay in memory).
    bool Commit();
    bool WriteUnsaved(std::string& error);
    bool Step(sqlite3_stmt* statement, std::string& error);
    bool Exec(const char* sql, std::string& error);

    std::string path_;
    sqlite3* db_ = nullptr;
    Statements st_;
    // Changes not yet in the file; nullopt deletes the key. clearAll_ deletes every key first.
    std::map<std::string, std::optional<int>> unsaved_;
    bool clearAll_ = false;
    int batch_ = 0;
    bool failing_ = false;
};

} // namespace eng
