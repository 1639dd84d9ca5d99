#pragma once
#include <sqlite3.h>

#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace dv::test {

// Makes every write of `key` (of any key when empty) to the store in `folder` fail,
// as a full disk or a read-only file would, through a connection of its own.
inline bool FailWritesOf(const std::string& folder, const std::string& key = {}) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open((folder + "/" + PreferenceStore::kFileName).c_str(), &db) == SQLITE_OK;
  std::string when = key.empty() ? "" : " WHEN NEW.key = '" + key + "'";
  for (const char* event : {"INSERT", "UPDATE"}) {
    std::string sql = std::string("CREATE TRIGGER IF NOT EXISTS fail_") + event + " BEFORE " + event + " ON prefs" +
                      when + " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    ok = ok && sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                            nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(db);
  return ok;
}

// Undoes FailWritesOf.
inline bool AllowWrites(const std::string& folder) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open((folder + "/" + PreferenceStore::kFileName).c_str(), &db) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, "DROP TRIGGER IF EXISTS fail_INSERT; DROP TRIGGER IF EXISTS fail_UPDATE", nullptr,
                          nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Writes a value of any SQL type behind the store's back.
inline bool StoreRaw(const std::string& folder, const std::string& key, const std::string& sqlValue) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open((folder + "/" + PreferenceStore::kFileName).c_str(), &db) == SQLITE_OK;
  std::string sql = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value); "
                    "INSERT OR REPLACE INTO prefs (key, value) VALUES ('" + key + "', " + sqlValue + ")";
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace dv::test
