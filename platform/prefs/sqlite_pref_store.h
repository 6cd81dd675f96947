#pragma once
// The preference store in an SQLite file. Each change is its own
// transaction, committed durably (rollback journal, full synchronisation),
// so a crash leaves either the old or the new value of a key.
//
// Open never fails: a file that cannot be opened or read (corrupt, not a
// database) is reported once and the run goes on with an empty store in
// memory, never writing to that file; a read-only file is read, reported
// once and never written. A new file is made readable and writable by its
// owner only.

#include <memory>
#include <string>

#include "platform/prefs/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class SqlitePrefStore : public PrefStore {
 public:
  static std::unique_ptr<PrefStore> Open(const std::string& path);
  ~SqlitePrefStore() override;

  bool IsPersistent() const override { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

 protected:
  void Persist(const std::string& key, const PrefValue* value) override;

 private:
  SqlitePrefStore(std::string path, sqlite3* db);
  bool Prepare();
  void Fail(const std::string& what);
  void CloseDb();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace plat
