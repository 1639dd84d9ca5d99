/*
 * Keeps typed values by key in one SQLite table. Open takes the folder's lock before it touches
 * the file; a damaged file is moved aside and replaced, while a folder locked elsewhere yields an
 * in-memory copy that is not written back. Getters share one prepared statement through Find and
 * reset it when done. Setters pass BeforeWrite and RunWrite, and nested BeginBatch and EndBatch
 * calls join them into one transaction. Reading a value of the wrong type gives the default and
 * has the file copied aside before a later write.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/engine/Log.h"

namespace dv {

namespace {

// Open stores, oldest first; the last is the current one.
std::vector<PreferenceStore*>& OpenStores() {
  // Holds raw pointers: the opening functions add a store once it is usable, and its destructor
  // takes it out.
  static std::vector<PreferenceStore*> stores;
  return stores;
}

// Resets a statement when the read is done, whichever way it ends.
struct StatementReset {
  // May be null, for a key that was not found. Text read from the row is valid only until the
  // reset, so it must be copied before the scope ends.
  sqlite3_stmt* statement;
  ~StatementReset() {
    if (statement) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  }
};

// The key is parameter 1 in all three prepared statements. SQLITE_TRANSIENT makes SQLite take its
// own copy, so the view may end right after the call.
bool BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Errors that say the file is not a sound database, as opposed to a folder we cannot use.
bool MeansDamaged(int code) {
  // The low byte is the primary code; extended codes carry detail above it. SQLITE_CORRUPT_VTAB,
  // 267, gives 267 & 0xff = 11, which is SQLITE_CORRUPT.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

std::string DatedSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A free name beside the store for a copy kept aside: FILE.damaged-DATE[-N].
std::string AsideName(const std::string& file) {
  std::string aside = file + ".damaged-" + DatedSuffix();
  // The first copy has no number; further ones within the same second get -2, -3 and so on.
  for (int n = 2; FileExists(aside); ++n) aside = file + ".damaged-" + DatedSuffix() + "-" + std::to_string(n);
  return aside;
}

// Renames the database and its journal files so the damaged copy stays whole.
std::string MoveAside(const std::string& file, std::string& problem) {
  std::string aside = AsideName(file);
  if (std::rename(file.c_str(), aside.c_str()) != 0) {
    problem = "cannot move " + file + " aside: " + std::strerror(errno);
    return {};
  }
  // The write-ahead log may hold commits that the main file lacks, and SQLite finds it by name, so
  // it moves under the matching one. It need not exist, so the result is ignored. The -shm file is
  // only an index that SQLite rebuilds.
  std::rename((file + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((file + "-shm").c_str());
  return aside;
}

}  // namespace

PreferenceStore* PreferenceStore::Current() { return OpenStores().empty() ? nullptr : OpenStores().back(); }

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->OpenMemory();
  OpenStores().push_back(store.get());
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw PreferenceStoreError("cannot use the data folder " + folder + ": " + error.message());
  if (!std::filesystem::is_directory(folder, error))
    throw PreferenceStoreError("cannot use the data folder " + folder + ": not a folder");

  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  std::string problem;
  std::string file = folder + "/" + kFileName;
  // The lock comes before any access to the file, so only the process that holds it ever checks,
  // moves or replaces the database.
  switch (store->lock_.Acquire(folder, problem)) {
    case FolderLock::Result::Failed:
      throw PreferenceStoreError("cannot use the data folder " + folder + ": " + problem);
    case FolderLock::Result::HeldElsewhere:
      // persistent_ is not set on this path: writes change only the copy in memory, and the saved
      // listener stays silent.
      store->OpenSnapshot(file);
      store->notice_ = "the data folder " + folder +
                       " is in use by another running drovanel; this one starts from its saved progress and saves nothing";
      Log::Warning(store->notice_);
      OpenStores().push_back(store.get());
      return store;
    case FolderLock::Result::Locked:
      break;
  }

  Outcome outcome = store->OpenFile(file, problem);
  if (outcome == Outcome::Damaged) {
    // The handle must be closed before the rename, or it would go on using the moved file.
    store->Close();
    std::string moveProblem;
    std::string aside = MoveAside(file, moveProblem);
    // If the damaged file cannot be moved, opening fails rather than writing over it.
    if (aside.empty()) throw PreferenceStoreError("cannot use the data folder " + folder + ": " + moveProblem);
    store->notice_ = "the saved data " + file + " was damaged (" + problem + "); it was kept as " + aside +
                     " and a fresh store is used";
    Log::Error(store->notice_);
    // The second try meets no file and creates one. If it fails too, whatever the outcome, the
    // check below throws.
    outcome = store->OpenFile(file, problem);
  }
  if (outcome != Outcome::Ok) {
    store->Close();
    throw PreferenceStoreError("cannot use the data folder " + folder + ": " + problem);
  }
  store->persistent_ = true;
  store->path_ = file;
  OpenStores().push_back(store.get());
  return store;
}

PreferenceStore::Outcome PreferenceStore::OpenFile(const std::string& file, std::string& problem) {
  Close();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    // SQLite usually returns a handle even when opening fails, and the message is read from it;
    // without one, the code's general text is used.
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return MeansDamaged(code) ? Outcome::Damaged : Outcome::Unusable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // A lock held by another connection is waited for up to two seconds before a call fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  // WAL with full sync: a write that returned survives a crash or a power cut. A
  // browser keeps the folder in memory and copies its files to storage after each
  // save: there the store stays one file, with no shared-memory index to go stale.
#ifdef __EMSCRIPTEN__
  constexpr const char* kJournal = "PRAGMA journal_mode=DELETE";
#else
  constexpr const char* kJournal = "PRAGMA journal_mode=WAL";
#endif
  for (const char* pragma : {kJournal, "PRAGMA synchronous=FULL"})
    if ((rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  std::string check;
  // A sound database gives the single row "ok"; otherwise each row names a problem and only the
  // first is kept. The lambda captures nothing, as a C callback requires, so the string travels
  // through the void pointer.
  rc = sqlite3_exec(
      db_, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && values[0]) text = values[0];
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    problem = "integrity check: " + check;
    return Outcome::Damaged;
  }
  // The value column has no declared type on purpose of storage: SQLite then keeps each value as
  // it was bound, which the getters rely on. In an INTEGER column 2.0 would be stored as the
  // integer 2, and GetFloat would refuse it.
  rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // An existing prefs table with other columns passes the statement above unchanged but fails
  // here, and so counts as damaged.
  if (!Prepare(problem)) return Outcome::Damaged;
  return Outcome::Ok;
}

// Starts as an empty store in memory and lets SQLite's backup copy the file over it, reading the
// source without writing to it.
void PreferenceStore::OpenSnapshot(const std::string& file) {
  OpenMemory();
  sqlite3* source = nullptr;
  if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(source, 2000);
    if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
      // -1 copies all pages in a single step.
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
  }
  // Needed even when opening failed, as SQLite may still have returned a handle; closing null does
  // nothing.
  sqlite3_close(source);
  // The copy replaced the tables the statements were made for.
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(delete_);
  get_ = set_ = delete_ = nullptr;
  std::string problem;
  // An unreadable or foreign file leaves an empty store.
  if (!Prepare(problem)) OpenMemory();
}

// Replaces whatever was open. A table that could not be created shows up when Prepare compiles its
// statements, and that throws.
void PreferenceStore::OpenMemory() {
  Close();
  sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr, nullptr,
               nullptr);
  std::string problem;
  if (!Prepare(problem)) throw PreferenceStoreError("cannot open a store in memory: " + problem);
}

// Compiles the statements kept for the life of the connection. After a failure some may be set and
// others null, which Close handles, since finalizing null does nothing.
bool PreferenceStore::Prepare(std::string& problem) {
  struct Statement {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Statement statements[] = {
      {&get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&set_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// The statements go first, because sqlite3_close refuses a connection that still has any. All
// pointers end up null, so a repeated call is harmless.
void PreferenceStore::Close() {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(delete_);
  get_ = set_ = delete_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

PreferenceStore::~PreferenceStore() {
  // The database is closed before the lock is released, so the next holder does not meet a
  // connection that is still open.
  Close();
  std::erase(OpenStores(), this);
  lock_.Release();
}

// On a hit the shared statement is left on its row, and the caller must reset it before the next
// lookup. A miss or a read error resets it here and returns null, so both read as an absent key.
sqlite3_stmt* PreferenceStore::Find(std::string_view key) const {
  if (!get_ || !BindKey(get_, key)) return nullptr;
  if (sqlite3_step(get_) == SQLITE_ROW) return get_;
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return nullptr;
}

namespace {
const char* StoredKind(int columnType) {
  switch (columnType) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
  }
}
}  // namespace

// Warns once for each key. keepAside_ is set each time, and only for a store on disk, so that the
// next suitable write first copies the file.
void PreferenceStore::WrongType(std::string_view key, const char* stored, const char* wanted) const {
  if (persistent_) keepAside_ = true;
  if (!wrongTypeKeys_.emplace(key).second) return;
  Log::Warning("saved \"" + std::string(key) + "\" is " + stored + ", not " + wanted + "; its default is used");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* row = Find(key);
  StatementReset reset{row};
  if (!row) return defaultValue;
  int type = sqlite3_column_type(row, 0);
  if (type != SQLITE_INTEGER) {
    WrongType(key, StoredKind(type), "an integer");
    return defaultValue;
  }
  sqlite3_int64 v = sqlite3_column_int64(row, 0);
  // Stored integers have 64 bits. 2147483648 is one above INT_MAX, so it gives the default instead
  // of being cut to a negative number.
  if (v < INT_MIN || v > INT_MAX) {
    WrongType(key, "an integer beyond 32 bits", "a 32-bit integer");
    return defaultValue;
  }
  return static_cast<int>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* row = Find(key);
  StatementReset reset{row};
  if (!row) return defaultValue;
  int type = sqlite3_column_type(row, 0);
  // There is no conversion between kinds: a value saved with SetInt gives the default here.
  if (type != SQLITE_FLOAT) {
    WrongType(key, StoredKind(type), "a real number");
    return defaultValue;
  }
  return static_cast<float>(sqlite3_column_double(row, 0));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* row = Find(key);
  StatementReset reset{row};
  if (!row) return std::string(defaultValue);
  int type = sqlite3_column_type(row, 0);
  if (type != SQLITE_TEXT) {
    WrongType(key, StoredKind(type), "text");
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  // The explicit length keeps zero bytes inside the text. The string is built before reset runs,
  // while the row's memory is still valid.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
}

// Looks at presence only; a key whose value has the wrong type counts, although its getter returns
// the default.
bool PreferenceStore::HasKey(std::string_view key) const {
  sqlite3_stmt* row = Find(key);
  StatementReset reset{row};
  return row != nullptr;
}

void PreferenceStore::KeepAsideBeforeWrite() {
  // Cleared before the attempt, so a copy that fails is not tried again on each write; the write
  // itself goes ahead either way.
  keepAside_ = false;
  if (!persistent_ || !db_) return;
  std::string aside = AsideName(path_);
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open_v2(aside.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    // The backup reads through the open connection, so it includes commits that are still in the
    // write-ahead log. Only SQLITE_DONE means the copy is complete; a partial one is removed
    // below.
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) sqlite3_backup_finish(backup);
  }
  sqlite3_close(copy);
  if (ok) {
    Log::Warning("the saved data " + path_ + " held values of the wrong type; it was kept as " + aside +
                 " before they are saved again");
  } else {
    std::remove(aside.c_str());
    Log::Error("the saved data " + path_ + " held values of the wrong type and cannot be kept aside as " + aside);
  }
}

void PreferenceStore::ReportWriteFailure(const std::string& problem) {
  writeFailure_ = problem;
  Log::Error("preference store: " + problem);
  // The listener receives SQLite's bare message, while the log and writeFailure_ get the full
  // sentence.
  if (writeFailureListener_) writeFailureListener_(sqlite3_errmsg(db_));
}

// After one failure in a batch the remaining writes are refused, since the whole batch will be
// rolled back. Within a batch no copy is made here; BeginBatch has already made one if it was due.
bool PreferenceStore::BeforeWrite() {
  if (!db_ || (batchDepth_ > 0 && batchFailed_)) return false;
  if (keepAside_ && batchDepth_ == 0) KeepAsideBeforeWrite();
  return true;
}

void PreferenceStore::Saved() {
  if (savedListener_ && persistent_) savedListener_();
}

bool PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view key, const char* what) {
  StatementReset reset{statement};
  if (sqlite3_step(statement) == SQLITE_DONE) {
    // Outside a batch SQLite has committed by the time the step is done. Inside one, EndBatch
    // reports the save after its commit.
    if (batchDepth_ == 0) Saved();
    return true;
  }
  std::string problem = std::string("cannot ") + what + " \"" + std::string(key) + "\": " + sqlite3_errmsg(db_);
  if (batchDepth_ > 0) {
    batchFailed_ = true;
    problem += "; nothing of this save was kept";
  }
  ReportWriteFailure(problem);
  return false;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  if (!set_ || !BeforeWrite() || !BindKey(set_, key)) return false;
  sqlite3_bind_int64(set_, 2, value);
  return RunWrite(set_, key, "save");
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!set_ || !BeforeWrite() || !BindKey(set_, key)) return false;
  // SQLite stores NaN as null, which GetFloat later reports as the wrong type and answers with the
  // default.
  sqlite3_bind_double(set_, 2, value);
  return RunWrite(set_, key, "save");
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!set_ || !BeforeWrite() || !BindKey(set_, key)) return false;
  sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return RunWrite(set_, key, "save");
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  if (!delete_ || !BeforeWrite() || !BindKey(delete_, key)) return false;
  return RunWrite(delete_, key, "delete");
}

void PreferenceStore::DeleteAll() {
  if (!BeforeWrite()) return;
  if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) {
    if (batchDepth_ == 0) Saved();
    return;
  }
  // The failure also dooms the batch, so EndBatch rolls back the writes made before it.
  if (batchDepth_ > 0) batchFailed_ = true;
  ReportWriteFailure(std::string("cannot delete all keys: ") + sqlite3_errmsg(db_));
}

void PreferenceStore::BeginBatch() {
  // The depth is counted even without a database, so that each EndBatch still finds its match.
  // Only the outermost call starts a transaction.
  if (batchDepth_++ > 0 || !db_) return;
  if (keepAside_) KeepAsideBeforeWrite();
  batchFailed_ = false;
  // IMMEDIATE takes the write lock now, so a conflict shows up here and not at some write in the
  // middle of the save.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    batchFailed_ = true;
    ReportWriteFailure(std::string("cannot start a save: ") + sqlite3_errmsg(db_));
  }
}

bool PreferenceStore::EndBatch() {
  if (batchDepth_ == 0) return false;
  // An inner end commits nothing; it only tells whether the batch is still good so far.
  if (--batchDepth_ > 0) return !batchFailed_;
  if (!db_) return false;
  bool saved = !batchFailed_;
  if (saved && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    saved = false;
    ReportWriteFailure(std::string("cannot save: ") + sqlite3_errmsg(db_) + "; nothing of this save was kept");
  }
  // SQLite rolls back by itself after some errors, such as a full disk, and BEGIN may have failed.
  // Autocommit is on in both cases and there is nothing left to roll back.
  if (!saved && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  batchFailed_ = false;
  if (saved) Saved();
  return saved;
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
  std::vector<PrefEntry> entries;
  if (!db_) return entries;
  // Uses a statement of its own, so the listing does not disturb the shared one behind the
  // getters.
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &statement, nullptr) != SQLITE_OK)
    return entries;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    PrefEntry e;
    e.key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER:
        e.type = PrefType::Int;
        // Kept at 64 bits, so an integer that GetInt refuses is still listed whole.
        e.intValue = sqlite3_column_int64(statement, 1);
        break;
      case SQLITE_FLOAT:
        e.type = PrefType::Float;
        e.floatValue = sqlite3_column_double(statement, 1);
        break;
      // Blobs and nulls are listed as strings too; a null has no text, so e.text stays as
      // constructed.
      default:
        e.type = PrefType::String;
        if (const unsigned char* t = sqlite3_column_text(statement, 1))
          e.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
        break;
    }
    entries.push_back(std::move(e));
  }
  sqlite3_finalize(statement);
  return entries;
}

}  // namespace dv
