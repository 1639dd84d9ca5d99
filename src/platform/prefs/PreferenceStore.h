#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/FolderLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dv {

// The data folder cannot hold a store (missing rights, not a folder, disk errors).
class PreferenceStoreError : public std::runtime_error {
 public:
  explicit PreferenceStoreError(const std::string& what) : std::runtime_error(what) {}
};

enum class PrefType { Int, Float, String };

struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int64_t intValue = 0;
  double floatValue = 0;
  std::string text;
};

// The persistent key/value store of settings and progress: an SQLite database in
// the data folder. Values are typed (int, float, string); a key read as another
// type gives the default. Every write is its own transaction and is on disk when
// the call returns. Main thread only.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens or creates the store of `folder` (made when missing). A damaged store
  // is kept aside under a dated name and a fresh one is used. When another
  // running game holds the folder, the store is a copy in memory that saves
  // nothing (see `notice()`). Throws PreferenceStoreError when the folder is unusable.
  static std::unique_ptr<PreferenceStore> Open(const std::string& folder);
  // A store in memory only (tools, tests, a game without a usable folder).
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The store opened last that is still open, or null.
  static PreferenceStore* Current();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key with its value, in key order.
  std::vector<PrefEntry> Entries() const;

  // False for a store in memory: nothing it holds outlives the process.
  bool persistent() const { return persistent_; }
  // The database file, empty in memory.
  const std::string& path() const { return path_; }
  // What the player should be told about this store (another game holds the
  // folder, or a damaged store was replaced); empty when all is well.
  const std::string& notice() const { return notice_; }

 private:
  PreferenceStore() = default;
  enum class Outcome { Ok, Damaged, Unusable };
  Outcome OpenFile(const std::string& file, std::string& problem);
  void OpenSnapshot(const std::string& file);
  void OpenMemory();
  bool Prepare(std::string& problem);
  void Close();
  // Runs a bound write; a failure is logged, the game goes on.
  void RunWrite(sqlite3_stmt* statement, std::string_view key, const char* what);
  sqlite3_stmt* Find(std::string_view key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  FolderLock lock_;
  bool persistent_ = false;
  std::string path_;
  std::string notice_;
};

}  // namespace dv
