#pragma once
// The player's key-value store in an SQLite file: table kv(key TEXT PRIMARY KEY,
// value INTEGER NOT NULL), write-ahead log, one transaction per write.
#include <memory>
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

    // The store at path, never null. A damaged or unreadable file is moved aside to
    // "<path>.corrupt-<timestamp>" (with its -wal and -shm files), logged as an error, and the
    // store starts empty at path; if no file can be used at all, an in-memory store is
    // returned after an error line, so play goes on without saving.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, Sync sync = Sync::Normal);
    // As Open, but null where Open would fall back to memory.
    static std::unique_ptr<SqliteKeyValueStore> TryOpen(const std::string& path,
                                                        Sync sync = Sync::Normal);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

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
    // Runs a write statement whose parameters are bound; logs a failure naming what.
    void RunWrite(sqlite3_stmt* statement, const std::string& what);

    std::string path_;
    sqlite3* db_ = nullptr;
    Statements st_;
};

} // namespace eng
