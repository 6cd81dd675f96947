#include "platform/prefs/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

namespace plat {
namespace {

constexpr const char* kKeep = "; preferences will not be kept in this run";

void Report(const std::string& path, const std::string& what) {
  Log::Errorf("preference store '{}': {}", path, what);
}

// Makes the missing folders of `dir`, each private to the user.
bool MakeFolders(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) return true;
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (!MakeFolders(dir.parent_path(), error)) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make folder '" + dir.string() + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// Creates an empty file readable and writable by its owner only. An empty
// file is a valid empty database to SQLite.
bool CreatePrivateFile(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return true;
    error = std::string("cannot create the file: ") + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);  // whatever the umask
  ::close(fd);
  return true;
}

// SQLite takes a file shorter than its header for an empty database and
// would write over it; only an empty file or one that starts with the
// database header is handed to it.
bool LooksLikeDatabase(const std::string& path, std::string& error) {
  static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                  'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  char head[100];
  ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n == 0) return true;
  if (n < static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    error = n < 0 ? std::string("cannot read it: ") + std::strerror(errno)
                  : std::string("cannot read it (not a database); the file is left as it is");
    return false;
  }
  return true;
}

// In the browser the file lives in memory until the page copies it to
// lasting storage (apps/brindle/web/persistent_prefs.js); a desktop file is
// already on disk once SQLite's commit returns.
void Committed([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
  EM_ASM(
      {
        if (Module.brindlePrefsCommitted) Module.brindlePrefsCommitted(UTF8ToString($0));
      },
      path.c_str());
#endif
}

// One statement whose rows are not needed; SQLITE_OK or the error.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads every check row of PRAGMA quick_check; true when the file is sound.
bool QuickCheck(sqlite3* db, std::string& error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return false;
  }
  bool ok = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!text || std::strcmp(text, "ok") != 0) {
      ok = false;
      error = text ? text : "check failed";
    }
  }
  if (rc != SQLITE_DONE) {
    ok = false;
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  return ok;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefStore::~SqlitePrefStore() { CloseDb(); }

void SqlitePrefStore::CloseDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::unique_ptr<PrefStore> SqlitePrefStore::Open(const std::string& path) {
  auto inMemory = [&](const std::string& what) {
    Report(path, what + kKeep);
    return std::make_unique<MemoryPrefStore>();
  };
  std::string error;
  if (!MakeFolders(std::filesystem::path(path).parent_path(), error)) return inMemory(error);
  if (!CreatePrivateFile(path, error)) return inMemory(error);
  if (!LooksLikeDatabase(path, error)) return inMemory(error);

  // No CREATE flag: the file exists now, and a vanished one is an error.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return inMemory("cannot open it (" + msg + ")");
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // Only reads until the file is known to be sound: a file SQLite cannot
  // read must be left exactly as it is.
  if (!QuickCheck(db, error)) {
    sqlite3_close_v2(db);
    return inMemory("cannot read it (" + error + "); the file is left as it is");
  }
  bool readOnly = sqlite3_db_readonly(db, "main") == 1;

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, db));
  bool hasTable = false;
  bool others = false;  // objects that are not our table or its index
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'), "
                            "EXISTS(SELECT 1 FROM sqlite_master WHERE tbl_name <> 'prefs')",
                            -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        hasTable = sqlite3_column_int(st, 0) != 0;
        others = sqlite3_column_int(st, 1) != 0;
        rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return inMemory(std::string("cannot read it (") + sqlite3_errmsg(db) + ")");
  }
  // Another program's database: nothing of ours is added to it.
  if (!hasTable && others) {
    return inMemory("it is a database of something else (no table 'prefs'); the file is left as it is");
  }
  if (hasTable) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!key) continue;
      switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(st, 1);
          if (v >= INT_MIN && v <= INT_MAX) store->Preload(key, PrefValue(static_cast<int>(v)));
          break;
        }
        case SQLITE_FLOAT:
          store->Preload(key, PrefValue(static_cast<float>(sqlite3_column_double(st, 1))));
          break;
        case SQLITE_TEXT: {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          int n = sqlite3_column_bytes(st, 1);
          store->Preload(key, PrefValue(std::string(t, static_cast<std::size_t>(n))));
          break;
        }
        default:  // values of other kinds were not written by this store
          break;
      }
    }
    std::string msg = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return inMemory("cannot read it (" + msg + "); the file is left as it is");
  }

  if (readOnly) {
    // Keep what was read, in memory; the file is never written.
    Report(path, "the file is read-only; changes will not be saved");
    store->CloseDb();
    return store;
  }

  // Durable commits: the rollback journal with full synchronisation, in a
  // file of our own; a file shared with other tables keeps its journal.
  if ((!others && Exec(db, "PRAGMA journal_mode=DELETE") != SQLITE_OK) ||
      Exec(db, "PRAGMA synchronous=FULL") != SQLITE_OK ||
      (!hasTable &&
       Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)") != SQLITE_OK) ||
      !store->Prepare()) {
    std::string msg = sqlite3_errmsg(db);
    store->CloseDb();
    Report(path, "cannot write it (" + msg + "); changes will not be saved");
    return store;
  }
  if (!hasTable) Committed(path);
  return store;
}

bool SqlitePrefStore::Prepare() {
  return sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) == SQLITE_OK;
}

void SqlitePrefStore::Fail(const std::string& what) {
  Report(path_, what + "; later changes will not be saved");
  CloseDb();
}

void SqlitePrefStore::Persist(const std::string& key, const PrefValue* value) {
  if (!db_) return;
  // One statement in autocommit mode: one durable transaction.
  sqlite3_stmt* st = value ? upsert_ : erase_;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (value) {
    if (auto* i = std::get_if<int>(value)) {
      sqlite3_bind_int(st, 2, *i);
    } else if (auto* f = std::get_if<float>(value)) {
      sqlite3_bind_double(st, 2, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    Fail(std::string("a write failed (") + sqlite3_errmsg(db_) + ")");
    return;
  }
  Committed(path_);
}

}  // namespace plat
