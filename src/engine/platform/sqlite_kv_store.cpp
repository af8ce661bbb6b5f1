#include "engine/platform/sqlite_kv_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/platform/reopening_kv_store.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Why a connection attempt failed decides what Open does about the file.
enum class Outcome { Ok, Damaged, Locked, ReadOnly, Failed };

struct Connection {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    // Leaving the files untouched: no checkpoint into a damaged file on the way out.
    void Close(bool untouched = false) {
        if (untouched && db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (sqlite3_stmt* s : {get, set, del, delAll}) sqlite3_finalize(s);
        get = set = del = delAll = nullptr;
        sqlite3_close(db);
        db = nullptr;
    }
};

bool IsLockError(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only a file SQLite itself calls damaged is moved aside. Anything else (no permission, a
// full disk, an I/O error, not a file at all) leaves the player's file where it is.
bool Fail(Connection& c, int code, const std::string& during) {
    c.reason = during + ": " + (c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code));
    const int primary = code & 0xff;
    if (IsLockError(code)) c.outcome = Outcome::Locked;
    else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) c.outcome = Outcome::Damaged;
    else if (primary == SQLITE_READONLY) c.outcome = Outcome::ReadOnly;
    else c.outcome = Outcome::Failed;
    return false;
}

// Runs a pragma and hands back the text of its first row.
bool Pragma(Connection& c, const char* sql, std::string& firstRow) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(c.db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            firstRow = text ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            firstRow.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) return Fail(c, rc, sql);
    return true;
}

bool Prepare(Connection& c, const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return Fail(c, rc, sql);
    return true;
}

bool Setup(Connection& c, const std::string& path, SqliteKeyValueStore::Sync sync) {
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(c, rc, "open");
    sqlite3_extended_result_codes(c.db, 1);
    // Another process briefly holding the write lock is not damage: wait for it.
    sqlite3_busy_timeout(c.db, 2000);

    std::string row;
    if (!Pragma(c, "PRAGMA quick_check", row)) return false;
    if (row != "ok") {
        c.reason = "quick_check: " + row;
        c.outcome = Outcome::Damaged;
        return false;
    }
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        c.reason = "the file cannot be written";
        c.outcome = Outcome::ReadOnly;
        return false;
    }
    if (!Pragma(c, "PRAGMA journal_mode=WAL", row)) return false;
    if (row != "wal") {
        c.reason = "journal_mode is " + row + ", not wal";
        c.outcome = Outcome::Failed;
        return false;
    }
    // In WAL mode a commit is complete once its frames are written to the -wal file;
    // NORMAL only postpones the fsync to checkpoints. A killed process leaves what it wrote
    // in the OS page cache, so an acknowledged write survives kill -9; power loss can roll
    // back the last commits but never corrupts the file. FULL syncs at every commit.
    if (!Pragma(c, sync == SqliteKeyValueStore::Sync::Full ? "PRAGMA synchronous=FULL"
                                                           : "PRAGMA synchronous=NORMAL",
                row))
        return false;
    // The default lets the log grow to 4 MB before its pages move into the file; on a nearly
    // full disk that is space the file no longer finds. Our writes are a few bytes each, so a
    // small log costs little, and it is cut back to this size after each checkpoint.
    if (!Pragma(c, "PRAGMA wal_autocheckpoint=32", row) || !Pragma(c, "PRAGMA journal_size_limit=262144", row))
        return false;

    char* err = nullptr;
    rc = sqlite3_exec(c.db,
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                      nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) return Fail(c, rc, "create table kv");

    return Prepare(c, "SELECT value FROM kv WHERE key = ?1", &c.get) &&
           Prepare(c,
                   "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &c.set) &&
           Prepare(c, "DELETE FROM kv WHERE key = ?1", &c.del) &&
           Prepare(c, "DELETE FROM kv", &c.delAll);
}

Connection Connect(const std::string& path, SqliteKeyValueStore::Sync sync) {
    Connection c;
    // A FIFO in the store's place (or its log's) would block the first read for ever; it is
    // not opened at all, and like a folder it is left where it is.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::string kind = RegularFile::NotRegular(path + suffix); !kind.empty()) {
            c.reason = path + suffix + " is " + kind + ", not a regular file";
            c.outcome = Outcome::Failed;
            return c;
        }
    }
    if (Setup(c, path, sync)) {
        c.outcome = Outcome::Ok;
    } else if (c.outcome != Outcome::Damaged) {
        c.Close();
    }
    // A damaged file stays open until it is moved aside: closing the last connection deletes
    // the -wal file, which may hold the newest writes of the damaged store.
    return c;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// "<path>.corrupt-<timestamp>", with a counter when that name is taken (two damaged files in
// one second must not overwrite each other).
std::string AsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and its companions aside; false (with a reason) when the file itself stays.
bool MoveAside(const std::string& path, const std::string& aside, std::string& reason) {
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // A stale -wal left at the old name would be replayed into the new, empty file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
            reason = from + ": " + std::strerror(errno);
            fs::remove(from, ec);
            if (fs::exists(from, ec)) return false;
        }
    }
    return true;
}

// The path as an SQLite URI path: '?', '#' and '%' would be read as URI syntax.
std::string UriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The values of a store file that cannot be written, or nothing when it cannot be read.
std::optional<std::map<std::string, int>> ReadAll(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    // First as a normal reader; then, where the folder cannot take the shared-memory file a
    // log needs, as an unchanging file (a log left beside it is then not read).
    for (bool immutable : {false, true}) {
        std::string name = immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
        std::map<std::string, int> values;
        bool ok = false;
        if (rc == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr);
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                    auto key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                    sqlite3_int64 v = sqlite3_column_int64(s, 1);
                    if (key && sqlite3_column_type(s, 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX)
                        values[key] = int(v);
                    else
                        Log::Warning("Key-value store " + path + ": a value that is not an integer is left out" +
                                     (key ? std::string(" ('") + Log::Shown(key) + "')" : std::string()));
                }
                ok = rc == SQLITE_DONE;
            } else {
                // A file that never got its table holds no values.
                ok = std::strstr(sqlite3_errmsg(db), "no such table") != nullptr;
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        if (ok) return values;
    }
    return std::nullopt;
}

// Clears a statement's state after a step, so a reader never holds its snapshot open.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

} // namespace

namespace {
Outcome g_lastOutcome = Outcome::Ok; // of the last TryOpen, for Open
} // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::TryOpen(const std::string& path, Sync sync,
                                                                  bool quiet) {
    Connection c = Connect(path, sync);
    g_lastOutcome = c.outcome;
    if (c.outcome == Outcome::Damaged) {
        std::string aside = AsideName(path);
        std::string moveError;
        bool moved = MoveAside(path, aside, moveError);
        c.Close(true);
        if (!moved) {
            Log::Error("Key-value store " + path + " is damaged (" + c.reason +
                       ") and could not be moved aside to " + aside + ": " + moveError);
            return nullptr;
        }
        Log::Error("Key-value store " + path + " is damaged (" + c.reason + "); moved it to " +
                   aside + " and starting empty");
        c = Connect(path, sync);
    }
    if (c.outcome != Outcome::Ok) c.Close(true);
    g_lastOutcome = c.outcome;
    switch (c.outcome) {
    case Outcome::Ok: break;
    case Outcome::ReadOnly:
        // Open reads it and warns; here it is only a note.
        if (!quiet) Log::Info("Key-value store " + path + " is read-only");
        return nullptr;
    case Outcome::Locked:
        if (!quiet) Log::Error("Key-value store " + path + " is locked by another process (" + c.reason + ")");
        return nullptr;
    case Outcome::Damaged:
    case Outcome::Failed:
        if (!quiet) Log::Error("Key-value store " + path + " cannot be opened (" + c.reason + ")");
        return nullptr;
    }
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(path, c.db, {c.get, c.set, c.del, c.delAll}));
}

std::unique_ptr<KeyValueStore> SqliteKeyValueStore::Open(const std::string& path, Sync sync) {
    if (auto store = TryOpen(path, sync)) return store;
    if (g_lastOutcome == Outcome::Damaged) {
        Log::Error("Key-value store: keeping the player's data in memory only; nothing will be saved");
        return std::make_unique<MemoryKeyValueStore>();
    }
    // A save that cannot be written now still holds the player's progress: play with it.
    auto values = ReadAll(path);
    if (values)
        Log::Warning("Key-value store " + path + ": playing with its " + std::to_string(values->size()) +
                     " stored values in memory; trying the file again while playing, to save the changes");
    else
        Log::Warning("Key-value store " + path +
                     ": keeping the player's data in memory; trying the file again while playing, to save it");
    return std::make_unique<ReopeningKeyValueStore>(
        path, [path, sync]() -> std::unique_ptr<KeyValueStore> { return TryOpen(path, sync, true); },
        values.value_or(std::map<std::string, int>{}), values.has_value());
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, sqlite3* db, Statements statements)
    : path_(std::move(path)), db_(db), st_(statements) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    batch_ = 0;
    if (!Commit())
        Log::Error("Key-value store " + path_ + ": " + std::to_string(unsaved_.size() + (clearAll_ ? 1 : 0)) +
                   " changes could not be saved");
    for (sqlite3_stmt* s : {st_.get, st_.set, st_.del, st_.delAll}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.value_or(defaultValue);
    if (clearAll_) return defaultValue;
    ResetOnExit reset{st_.get};
    BindKey(st_.get, key);
    int rc = sqlite3_step(st_.get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        Log::Error("Key-value store " + path_ + ": cannot read '" + key + "' (" +
                   sqlite3_errmsg(db_) + "); using " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (sqlite3_column_type(st_.get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st_.get, 0);
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(st_.get, 0));
    Log::Warning("Key-value store " + path_ + ": value of '" + key + "' is not an integer (" +
                 (text ? text : "") + "); using " + std::to_string(defaultValue));
    return defaultValue;
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    unsaved_[key] = value;
    Commit();
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
    if (clearAll_) return false;
    ResetOnExit reset{st_.get};
    BindKey(st_.get, key);
    int rc = sqlite3_step(st_.get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Key-value store " + path_ + ": cannot read '" + key + "' (" +
                   sqlite3_errmsg(db_) + ")");
    return rc == SQLITE_ROW;
}

std::map<std::string, int> SqliteKeyValueStore::Entries() {
    std::map<std::string, int> out;
    if (!clearAll_) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr) == SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                auto key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
                sqlite3_int64 v = sqlite3_column_int64(all, 1);
                // Values GetInt would not give back are left out, as it leaves them out.
                if (key && sqlite3_column_type(all, 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX)
                    out[key] = int(v);
            }
        } else {
            Log::Error("Key-value store " + path_ + ": cannot list the keys (" + sqlite3_errmsg(db_) + ")");
        }
        sqlite3_finalize(all);
    }
    for (auto& [key, value] : unsaved_) {
        if (value) out[key] = *value;
        else out.erase(key);
    }
    return out;
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    unsaved_[key] = std::nullopt;
    Commit();
}

void SqliteKeyValueStore::DeleteAll() {
    unsaved_.clear();
    clearAll_ = true;
    Commit();
}

void SqliteKeyValueStore::BeginBatch() { ++batch_; }

void SqliteKeyValueStore::EndBatch() {
    if (batch_ > 0 && --batch_ == 0) Commit();
}

namespace {
std::function<void()>& CommitObserver() {
    static std::function<void()> f;
    return f;
}
} // namespace

void SqliteKeyValueStore::OnCommitted(std::function<void()> observer) { CommitObserver() = std::move(observer); }

bool SqliteKeyValueStore::Commit() {
    if (batch_ > 0 || (unsaved_.empty() && !clearAll_)) return true;
    std::string error;
    bool ok = WriteUnsaved(error);
    if (!ok) {
        // A full disk may have room again once the log's pages are in the file and the log
        // is cut back.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ok = WriteUnsaved(error);
    }
    if (ok && failing_) Log::Info("Key-value store " + path_ + ": saving again; the kept changes are saved");
    if (!ok && !failing_)
        Log::Error("Key-value store " + path_ + ": cannot save (" + error +
                   "); keeping the changes in memory and saving them with the next change that can be written");
    failing_ = !ok;
    if (ok && CommitObserver()) CommitObserver()();
    return ok;
}

bool SqliteKeyValueStore::WriteUnsaved(std::string& error) {
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok = !clearAll_ || Step(st_.delAll, error);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        sqlite3_stmt* s = it->second ? st_.set : st_.del;
        BindKey(s, it->first);
        if (it->second) sqlite3_bind_int(s, 2, *it->second);
        ok = Step(s, error);
    }
    // One transaction: a kill or a failure anywhere before COMMIT leaves none of it.
    if (ok && Exec("COMMIT", error)) {
        unsaved_.clear();
        clearAll_ = false;
        return true;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
    return false;
}

bool SqliteKeyValueStore::Step(sqlite3_stmt* statement, std::string& error) {
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

bool SqliteKeyValueStore::Exec(const char* sql, std::string& error) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) error = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

bool SqliteKeyValueStore::IntegrityOk() {
    sqlite3_stmt* s = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        ok = text && std::strcmp(text, "ok") == 0;
    }
    sqlite3_finalize(s);
    return ok;
}

} // namespace eng
