/*
 * Checks a store of typed key-value pairs kept in an SQLite file, by writing through it and
 * reading back through its getters, through a later Open or straight from the files in the folder.
 * Tests work in a TempFolder of their own, declared before any store so that the store closes
 * before the folder is removed. A store holds its folder until it is destroyed, so a test that
 * wants a second persistent store ends the first one by a scope or reset(). The helpers that spoil
 * a store file run before Open, since damage is detected and reported there.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "platform/prefs/FailingWrites.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;

// Reads in binary so that sizes and bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns bare file names in no particular order, so callers assert that there is just one before
// they use the first.
std::vector<std::string> DamagedCopies(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder.path)) {
    std::string name = e.path().filename().string();
    // rfind with position 0 is a starts-with test. A write-ahead log kept beside a copy shares its
    // prefix and would otherwise count as a second copy.
    if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(PreferenceStoreTest, TypedValuesWithDefaultsAndWrongTypes) {
  TempFolder folder;
  auto store = PreferenceStore::Open(folder.path);
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetString("missing", "kiem"), "kiem");
  EXPECT_FLOAT_EQ(store->GetFloat("missing", 1.5f), 1.5f);

  store->SetInt("i", -42);
  store->SetFloat("f", 0.25f);
  store->SetString("s", "[{\"unlock\":true}]");
  // An empty string is a stored value: HasKey finds it, and GetString returns "" where a missing
  // key would return the default "x".
  store->SetString("empty", "");
  EXPECT_EQ(store->GetInt("i", 0), -42);
  EXPECT_FLOAT_EQ(store->GetFloat("f", 0), 0.25f);
  EXPECT_EQ(store->GetString("s"), "[{\"unlock\":true}]");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "x"), "");

  // A key of another type reads as the default, in every direction.
  struct Case {
    // The getters below use the defaults 9, 9.f and "d", so in each row only the column of the
    // stored type differs from them. Key "f" reads as 9, 0.25 and "d".
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {{"i", -42, 9.f, "d"}, {"f", 9, 0.25f, "d"}, {"s", 9, 9.f, "[{\"unlock\":true}]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->GetInt(c.key, 9), c.asInt);
    EXPECT_FLOAT_EQ(store->GetFloat(c.key, 9.f), c.asFloat);
    EXPECT_EQ(store->GetString(c.key, "d"), c.asString);
  }

  // A set of another type replaces the value and its type.
  store->SetString("i", "text");
  // The key exists but holds text now, so the integer getter falls back to 3 and the old -42 is
  // gone.
  EXPECT_EQ(store->GetInt("i", 3), 3);
  EXPECT_EQ(store->GetString("i"), "text");
}

TEST(PreferenceStoreTest, ValuesSurviveReopeningAndDeletesAreKept) {
  TempFolder folder;
  {
    auto store = PreferenceStore::Open(folder.path);
    EXPECT_TRUE(store->persistent());
    store->SetInt("totalcoin", 300);
    store->SetString("savehero", "[]");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    // Deleting a key that was not set must leave the other keys alone; the count of two entries
    // after reopening covers this.
    store->DeleteKey("never-there");
  }
  {
    auto store = PreferenceStore::Open(folder.path);
    EXPECT_EQ(store->GetInt("totalcoin", 0), 300);
    EXPECT_EQ(store->GetString("savehero", "x"), "[]");
    EXPECT_FALSE(store->HasKey("gone"));
    auto entries = store->Entries();
    // An assertion, because the lines below index the entries and must not run on a shorter list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "savehero");  // key order
    EXPECT_EQ(entries[1].key, "totalcoin");
    EXPECT_EQ(entries[1].intValue, 300);
    // Emptying the store is checked through another Open, so it must have reached the file and not
    // just this object.
    store->DeleteAll();
  }
  auto store = PreferenceStore::Open(folder.path);
  EXPECT_TRUE(store->Entries().empty());
}

// The browser keeps the file in memory and flushes it when told: once per single
// write, once per whole batch, never for a failed one.
TEST(PreferenceStoreTest, TheSavedListenerHearsOfEachWriteThatReachedTheFile) {
  TempFolder folder;
  auto store = PreferenceStore::Open(folder.path);
  int saved = 0;
  store->SetSavedListener([&] { ++saved; });
  store->SetInt("totalcoin", 1);
  store->DeleteKey("totalcoin");
  // The set and the delete are two single writes outside a batch, so each one counts.
  EXPECT_EQ(saved, 2);
  store->BeginBatch();
  store->SetInt("a", 1);
  store->SetString("b", "x");
  // Still 2, as nothing has reached the file while the batch is open. The two writes then add one
  // call between them when EndBatch commits.
  EXPECT_EQ(saved, 2);
  EXPECT_TRUE(store->EndBatch());
  EXPECT_EQ(saved, 3);
  store->DeleteAll();
  EXPECT_EQ(saved, 4);
  ASSERT_TRUE(test::FailWritesOf(folder.path));
  {
    LogCapture quiet;
    EXPECT_FALSE(store->SetInt("c", 1));
  }
  EXPECT_EQ(saved, 4);
}

TEST(PreferenceStoreTest, KeysAreBoundNotSpliced) {
  TempFolder folder;
  auto store = PreferenceStore::Open(folder.path);
  // Pasted into an SQL text, this key would close the string and the statement, empty the table
  // and comment out the rest. The "keep" row is there to show that this does not happen, on
  // writing, reading or deleting.
  std::string nasty = "x'); DELETE FROM prefs; --";
  store->SetInt("keep", 1);
  store->SetInt(nasty, 2);
  EXPECT_EQ(store->GetInt(nasty, 0), 2);
  EXPECT_EQ(store->GetInt("keep", 0), 1);
  store->DeleteKey(nasty);
  EXPECT_EQ(store->GetInt("keep", 0), 1);
}

TEST(PreferenceStoreTest, FacadeUsesTheStoreOpenedLast) {
  TempFolder folder;
  {
    auto store = PreferenceStore::Open(folder.path);
    ASSERT_EQ(PreferenceStore::Current(), store.get());
    Prefs::SetInt("Drovanel.level", 4);
    EXPECT_EQ(store->GetInt("Drovanel.level", 0), 4);
    {
      auto inner = PreferenceStore::OpenInMemory();
      // The inner store is now the current one and is empty, so the default 0 comes back rather
      // than the outer store's 4. When it closes, the facade returns to the outer store.
      EXPECT_EQ(Prefs::GetInt("Drovanel.level", 0), 0);
    }
    EXPECT_EQ(Prefs::GetInt("Drovanel.level", 0), 4);
  }
  // Without an open store a stand-in in memory answers.
  PreferenceStore& standIn = Prefs::Store();
  EXPECT_EQ(&standIn, PreferenceStore::Current());
  EXPECT_FALSE(standIn.persistent());
}

// Writes a sound store, then spoils page 2 of it.
void WriteTrashedPages(const std::string& folder) {
  {
    auto store = PreferenceStore::Open(folder);
    // About 80,000 bytes of values, enough to make the file many pages long, so that there is a
    // second page to spoil.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  // Opening for input as well as output keeps the existing contents; output alone would truncate
  // the file.
  std::fstream f(folder + "/" + PreferenceStore::kFileName, std::ios::in | std::ios::out | std::ios::binary);
  // With pages of 4096 bytes this is 10 bytes into page 2, and the 3000 bytes written end at 7106,
  // before page 3 starts at 8192. Page 1 with the file header stays intact, so the file still
  // looks like a database.
  f.seekp(4096 + 10);
  std::string junk(3000, '\x5a');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Makes a valid SQLite file whose prefs table lacks the key and value columns. Nothing in it is
// corrupt, yet the store cannot use it and has to treat it like a damaged one.
void WriteForeignDatabase(const std::string& folder) {
  sqlite3* db = nullptr;
  sqlite3_open((folder + "/" + PreferenceStore::kFileName).c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST(PreferenceStoreTest, ADamagedStoreIsKeptAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;
  } cases[] = {
      {"not a database",
       [](const std::string& folder) {
         fs::copy_file(DROVANEL_TEST_FIXTURES "/persistence/damaged.sqlite",
                       folder + "/" + PreferenceStore::kFileName);
       }},
      {"trashed pages", WriteTrashedPages},
      {"foreign table", WriteForeignDatabase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.spoil(folder.path);
    // Must be read before Open, which moves this file aside and puts a new one under its name.
    std::string before = ReadFile(folder / PreferenceStore::kFileName);
    LogCapture log;
    auto store = PreferenceStore::Open(folder.path);
    EXPECT_TRUE(store->persistent());
    EXPECT_NE(store->notice().find("damaged"), std::string::npos) << store->notice();
    EXPECT_TRUE(log.Contains(LogType::Error, "was damaged"));
    auto copies = DamagedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    // The copy is the damaged file itself (opening may have touched its header).
    EXPECT_EQ(fs::file_size(folder / copies[0]), before.size());
    if (std::string(c.name) == "not a database") {
      EXPECT_TRUE(ReadFile(folder / copies[0]) == before);
    }
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("totalcoin", 5);
    // Closed first so that the next Open gets the folder for itself and reads the 5 from the
    // replacement file.
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(folder.path)->GetInt("totalcoin", 0), 5);
  }
}

TEST(PreferenceStoreTest, ASecondGameOnTheFolderIsToldAndSavesNothing) {
  TempFolder folder;
  auto first = PreferenceStore::Open(folder.path);
  first->SetInt("totalcoin", 100);
  {
    LogCapture log;
    auto second = PreferenceStore::Open(folder.path);
    EXPECT_FALSE(second->persistent());
    EXPECT_NE(second->notice().find("in use by another running drovanel"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Warning, "in use by another running drovanel"));
    EXPECT_EQ(second->GetInt("totalcoin", 0), 100);  // starts from the saved progress
    second->SetInt("totalcoin", 999999);
    // The second store takes its own writes in memory, so its game can go on; the first store
    // below still reads 100.
    EXPECT_EQ(second->GetInt("totalcoin", 0), 999999);
  }
  EXPECT_EQ(first->GetInt("totalcoin", 0), 100);
  first->SetInt("totalcoin", 200);
  // Ending the first store frees the folder, so the next Open is persistent again. It finds 200,
  // the first store's last write, and not 999999.
  first.reset();
  auto again = PreferenceStore::Open(folder.path);
  EXPECT_TRUE(again->persistent());
  EXPECT_EQ(again->GetInt("totalcoin", 0), 200);
}

TEST(PreferenceStoreTest, AnUnusableFolderIsReportedClearly) {
  TempFolder folder;
  std::ofstream(folder / "file") << "x";
  EXPECT_THROW(PreferenceStore::Open(folder / "file"), PreferenceStoreError);
  if (geteuid() != 0) {  // root reads and writes anything
    fs::create_directory(folder / "locked");
    chmod((folder / "locked").c_str(), 0500);
    // A try block rather than EXPECT_THROW, because the message is checked as well as the type.
    try {
      PreferenceStore::Open(folder / "locked");
      ADD_FAILURE() << "a read-only folder was accepted";
    } catch (const PreferenceStoreError& e) {
      EXPECT_NE(std::string(e.what()).find("cannot use the data folder"), std::string::npos) << e.what();
    }
    chmod((folder / "locked").c_str(), 0700);
  }
}

TEST(PreferenceStoreTest, ABatchSavesAllItsWritesOrNone) {
  TempFolder folder;
  auto store = PreferenceStore::Open(folder.path);
  std::vector<std::string> told;
  store->SetWriteFailureListener([&](const std::string& problem) { told.push_back(problem); });
  store->SetInt("totalcoin", 100);
  store->SetString("savehero", "[]");

  // Nested batches commit once, at the outermost end.
  store->BeginBatch();
  store->SetInt("totalcoin", 200);
  store->BeginBatch();
  store->SetString("savehero", "[{\"unlock\":true}]");
  // An inner EndBatch reports success although nothing is committed yet; only the outermost one
  // writes.
  EXPECT_TRUE(store->EndBatch());
  EXPECT_TRUE(store->EndBatch());
  EXPECT_EQ(store->GetInt("totalcoin", 0), 200);
  EXPECT_TRUE(store->writeFailure().empty());

  // One write failing in the middle keeps every other write of the batch out.
  ASSERT_TRUE(test::FailWritesOf(folder.path, "savehero"));
  LogCapture log;
  store->BeginBatch();
  // Only writes of "savehero" are made to fail, so this one succeeds by itself and is undone later
  // with its batch.
  EXPECT_TRUE(store->SetInt("totalcoin", 300));
  EXPECT_FALSE(store->SetString("savehero", "[{\"unlock\":false}]"));
  store->SetInt("firsttime", 1);
  EXPECT_FALSE(store->EndBatch());
  // Reads after the failed batch give the values from before it: 200 and not 300, and no
  // "firsttime" although it was set after the failure.
  EXPECT_EQ(store->GetInt("totalcoin", 0), 200);
  EXPECT_EQ(store->GetString("savehero"), "[{\"unlock\":true}]");
  EXPECT_FALSE(store->HasKey("firsttime"));
  // A failed write and the failed EndBatch after it make one report, not two. The listener gets
  // the bare reason, while writeFailure() also names the key.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "database or disk is full");
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_NE(store->writeFailure().find("cannot save \"savehero\": database or disk is full"), std::string::npos)
      << store->writeFailure();

  // A single write that fails says so too; the next batch that can save does.
  EXPECT_FALSE(store->SetString("savehero", "x"));
  EXPECT_EQ(told.size(), 2u);
  store->BeginBatch();
  store->SetInt("totalcoin", 400);
  EXPECT_TRUE(store->EndBatch());
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(folder.path)->GetInt("totalcoin", 0), 400);
}

TEST(PreferenceStoreTest, AValueOfTheWrongTypeReadsAsItsDefaultAndTheStoreIsKeptBeforeItIsReplaced) {
  struct Case {
    // An SQL literal put into the row as it stands. '1400' is text even though it looks like a
    // number, and 4294967396 is 2^32 + 100, which cut to 32 bits would pass for a believable 100.
    const char* stored;
    const char* said;
  } cases[] = {{"'1400'", "is text"},           {"1400.5", "is a real number"},
               {"NULL", "is null"},             {"x'0102'", "is a blob"},
               {"4294967396", "is an integer beyond 32 bits"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TempFolder folder;
    ASSERT_TRUE(test::StoreRaw(folder.path, "totalcoin", c.stored));
    auto store = PreferenceStore::Open(folder.path);
    // Starts after Open, so the count below covers only what the two reads log.
    LogCapture log;
    EXPECT_EQ(store->GetInt("totalcoin", 0), 0);
    EXPECT_EQ(store->GetInt("totalcoin", 0), 0);
    ASSERT_EQ(log.Count(LogType::Warning), 1);  // once per key
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"totalcoin\" " + std::string(c.said))) << log.lines[0].second;
    EXPECT_TRUE(DamagedCopies(folder).empty());  // reading changes nothing

    // The first write over the misfit value is what makes the store copy itself aside, so the old
    // value can still be recovered.
    store->SetInt("totalcoin", 700);
    auto copies = DamagedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    {
      sqlite3* db = nullptr;
      sqlite3_stmt* row = nullptr;
      sqlite3_open((folder / copies[0]).c_str(), &db);
      // quote() gives the value back as an SQL literal, which shows its type too: text 1400 comes
      // back in quotes, a number without.
      sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key = 'totalcoin'", -1, &row, nullptr);
      ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
      // Copied into a string at once, because SQLite's pointer is no longer valid after
      // sqlite3_finalize.
      std::string kept = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      // quote() writes the blob prefix as a capital X, so that one case needs a different expected
      // text.
      EXPECT_EQ(kept, std::string(c.stored) == "x'0102'" ? "X'0102'" : c.stored);
      sqlite3_finalize(row);
      sqlite3_close(db);
    }
    // The key holds a proper integer since the write of 700, so there is nothing left to keep and
    // no second copy is made.
    store->SetInt("totalcoin", 800);
    EXPECT_EQ(DamagedCopies(folder).size(), 1u);  // kept once
    EXPECT_EQ(store->GetInt("totalcoin", 0), 800);
  }
}

}  // namespace
}  // namespace dv
