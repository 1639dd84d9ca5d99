#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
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
// type gives the default, with a warning, and the store as it was is kept aside
// before the next write changes it. Every write outside a batch is its own
// transaction; the writes of a batch commit together or not at all. Both are on
// disk when the call returns. Main thread only.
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

  // Writes return false when the value was not saved (see writeFailure()).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key with its value, in key order.
  std::vector<PrefEntry> Entries() const;

  // Opens a batch: writes until the matching EndBatch reach the disk in one
  // transaction. Batches nest; the outermost one commits.
  void BeginBatch();
  // Closes a batch; the outermost commits, or rolls every write back when one
  // failed. False when the batch's writes were not saved.
  bool EndBatch();

  // Why the last write failed, empty while every write has succeeded.
  const std::string& writeFailure() const { return writeFailure_; }
  // Told once per failed write or batch, with the store's reason ("database or disk
  // is full"), after the whole problem is logged.
  void SetWriteFailureListener(std::function<void(const std::string&)> listener) {
    writeFailureListener_ = std::move(listener);
  }
  // Told after every write that reached the database file (a single write outside a
  // batch, or a whole batch): a file system that keeps files in memory flushes then.
  void SetSavedListener(std::function<void()> listener) { savedListener_ = std::move(listener); }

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
  // Runs a bound write; a failure is logged and reported, the game goes on.
  bool RunWrite(sqlite3_stmt* statement, std::string_view key, const char* what);
  // Ready for a write: false (nothing to do) when the batch has already failed.
  bool BeforeWrite();
  void ReportWriteFailure(const std::string& problem);
  void Saved();
  sqlite3_stmt* Find(std::string_view key) const;
  // A stored value of another type than asked: warned once per key, and the store
  // is kept as it was before the next write replaces the value.
  void WrongType(std::string_view key, const char* stored, const char* wanted) const;
  void KeepAsideBeforeWrite();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  FolderLock lock_;
  bool persistent_ = false;
  std::string path_;
  std::string notice_;
  int batchDepth_ = 0;
  bool batchFailed_ = false;
  std::string writeFailure_;
  std::function<void(const std::string&)> writeFailureListener_;
  std::function<void()> savedListener_;
  mutable std::set<std::string, std::less<>> wrongTypeKeys_;
  mutable bool keepAside_ = false;
};

}  // namespace dv
