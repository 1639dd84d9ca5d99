/*
 * Runs the command line end to end against temporary data folders and checks what reaches the
 * preference store and what a later run reads from it. Sim() plays a run inside this process and
 * parses the JSON report it prints, while StoredCoins() looks into the database from outside as a
 * forked child plays. Between runs the tests open the store directly to plant or inspect values.
 * Environment swaps process-wide variables for the data folder rules and puts them back, so no
 * test leaks its settings into the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/prefs/FailingWrites.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// `report` is filled only when `status` is 0; after a failed run it stays null and `err` holds
// what was printed.
struct SimRun {
  int status = -1;
  nlohmann::json report;
  std::string err;
};

// Nothing is parsed after a non-zero status, so a test that reads the report asserts the status
// first, with `err` as its message.
SimRun Sim(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  SimRun run;
  run.status = RunCommandLine(args, out, err);
  run.err = err.str();
  if (run.status == 0) run.report = nlohmann::json::parse(out.str());
  return run;
}

// The quit's app pause saves the run; the next run reads it back.
TEST(SaveAcrossRunsTest, AQuitSavesAndTheNextRunReadsItBack) {
  test::TempFolder data;
  SimRun first = Sim({"sim", "--seconds", "1", "--data-dir", data.path});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto& prefs = first.report["prefs"];
  EXPECT_EQ(prefs["totalcoin"], 0);
  EXPECT_EQ(prefs["currenthero"], 0);
  EXPECT_EQ(prefs["firsttime"], 0);
  EXPECT_EQ(prefs["currentlevelcastle"], 0);
  // The save is JSON text held as a string inside the JSON report, so it needs a second parse
  // before its entries can be counted.
  EXPECT_EQ(nlohmann::json::parse(prefs["savecastle"].get<std::string>()).size(), 27u);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with";
  // the checks below use the same idiom.
  EXPECT_EQ(prefs["savehero"].get<std::string>().rfind("[{\"unlock\":true},{\"unlock\":false}", 0), 0u);
  EXPECT_TRUE(prefs["saveachievement"].is_string());

  {  // what a run of play would have left behind
    // The block drops this store before the second run opens the same folder.
    auto store = PreferenceStore::Open(data.path);
    store->SetInt("totalcoin", 300);
    store->SetString("savehero", "[{\"unlock\":true},{\"unlock\":true}]");
  }
  SimRun second = Sim({"sim", "--seconds", "1", "--data-dir", data.path, "--query", "Utils.currentCoin"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.report["queries"]["Utils.currentCoin"], 300);
  EXPECT_EQ(second.report["prefs"]["totalcoin"], 300);
  // Two heroes were planted, yet the list goes on with a locked third: a stored list that is too
  // short keeps its entries and is filled up.
  EXPECT_EQ(second.report["prefs"]["savehero"].get<std::string>().rfind("[{\"unlock\":true},{\"unlock\":true},{\"unlock\":false}", 0), 0u);
}

TEST(SaveAcrossRunsTest, AnUnusableDataFolderStopsSimWithOneLine) {
  test::TempFolder data;
  { std::ofstream(data / "file") << "x"; }
  // The path names an ordinary file, so it cannot serve as a folder.
  SimRun run = Sim({"sim", "--seconds", "1", "--data-dir", data / "file"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// The balance as another process sees it while the game runs; -1 while it is not stored.
int StoredCoins(const std::string& folder) {
  // Both handles start null because the chain below may stop before either is set, and the
  // clean-up runs on every path.
  sqlite3* db = nullptr;
  sqlite3_stmt* row = nullptr;
  int coins = -1;
  std::string file = folder + "/" + PreferenceStore::kFileName;
  // A read-only open never creates the file, so looking before the child has made it just fails. A
  // missing table, a missing row or a locked database ends the chain too, and the caller sees -1
  // and can try again.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'totalcoin'", -1, &row, nullptr) == SQLITE_OK &&
      sqlite3_step(row) == SQLITE_ROW)
    coins = sqlite3_column_int(row, 0);
  // The statement goes before the connection, since sqlite3_close refuses to close while one is
  // outstanding. Both calls accept null.
  sqlite3_finalize(row);
  sqlite3_close(db);
  return coins;
}

// A won level is stored when it is paid, so a process killed right after loses nothing.
TEST(SaveAcrossRunsTest, AKillRightAfterAWonLevelLosesNothing) {
  test::TempFolder data;
  std::string level = std::string(DROVANEL_TEST_FIXTURES) + "/levelplay/Level_001_Win.json";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which skips destructors and the test framework's own exit
  // work: its copy of `data` is never destroyed while the parent still uses the folder.
  if (child == 0) {
    std::ostringstream out, err;
    // Plays on long after the win, so only a kill ends it early.
    _exit(RunCommandLine({"sim", "--level-file", level, "--seconds", "86400", "--data-dir", data.path}, out, err));
  }
  // Polls every 2 ms until the win's 100 coins are visible. Running out of time does not fail
  // here; the child is killed all the same and the balance check below reports it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (StoredCoins(data.path) < 100 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(child, SIGKILL);
  // Waiting reaps the child and makes sure it is gone before the store is opened. WIFSIGNALED is
  // false if it had already exited by itself, in which case the kill would prove nothing.
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

  auto store = PreferenceStore::Open(data.path);
  EXPECT_EQ(store->GetInt("totalcoin", 0), 100);
  EXPECT_EQ(store->GetString("saveachievement").rfind("[{\"currentLevel\":0,\"currentNumber\":1,", 0), 0u);
  EXPECT_EQ(store->GetString("savehero").rfind("[{\"unlock\":true}", 0), 0u);
  // The default of -1 tells a stored level 0 from a key that was never written.
  EXPECT_EQ(store->GetInt("Drovanel.level", -1), 0);
}

TEST(SaveAcrossRunsTest, ASaveThatFailsFailsTheRunWithOneLineAndALoggedError) {
  // The store is opened and dropped once before its writes are made to fail, so the run starts
  // from an existing one.
  test::TempFolder data;
  { PreferenceStore::Open(data.path); }
  ASSERT_TRUE(test::FailWritesOf(data.path));
  std::ostringstream out, err;
  // A failed save gives status 1 and still prints a report, whereas an unusable folder gives 2.
  int status = RunCommandLine({"sim", "--seconds", "1", "--data-dir", data.path}, out, err);
  EXPECT_EQ(status, 1);
  std::string line = err.str();
  EXPECT_EQ(line.rfind("drovanel: progress cannot be saved: ", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  auto report = nlohmann::json::parse(out.str());
  bool logged = false;
  // One and the same entry has to be an error and mention "full"; two entries that each meet half
  // do not count.
  for (const auto& l : report["log"]) logged |= l["type"] == "error" && l["text"].get<std::string>().find("full") != std::string::npos;
  EXPECT_TRUE(logged) << report["log"].dump();
  // Its flag could not be stored, so the first-install event is not sent: it would be at every start.
  EXPECT_FALSE(report["prefs"].contains("FirstTimeUser"));
  // A file that was never created reads as an empty string, which also means that nothing was
  // sent.
  std::ifstream analytics(data / "analytics.jsonl");
  std::string sent((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
  EXPECT_EQ(sent.find("App_First_Install"), std::string::npos) << sent;
}

// Scoped changes to the environment.
struct Environment {
  // The value each variable had before a Set, in call order; nullopt stands for one that was not
  // set at all, which differs from an empty one.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void Set(const char* name, const char* value) {
    // The old value is copied into a string before setenv runs, as that may invalidate the pointer
    // from getenv.
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Undone newest first, so a name set twice ends at its oldest value: unset, then "1", then "2"
  // goes back to "1" and then to unset.
  ~Environment() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
  }
};

// An absolute XDG_DATA_HOME wins; a relative or empty one counts as absent and HOME takes over.
// With neither, the folder is empty. A folder given in the options beats the environment in every
// case.
TEST(SaveAcrossRunsTest, TheDataFolderFollowsTheXdgRulesAndNoFolderAtAllStopsTheGame) {
  CommonOptions none;
  CommonOptions given;
  given.dataDir = "saves";
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {{"/xdg", "/home/p", "/xdg/drovanel"},
               {"relative/xdg", "/home/p", "/home/p/.local/share/drovanel"},
               {"", "/home/p", "/home/p/.local/share/drovanel"},
               {nullptr, nullptr, ""},
               {"relative", nullptr, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // Made inside the loop, so each case starts from the real environment again.
    Environment env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DataDirectory(none), c.folder);
    EXPECT_EQ(DataDirectory(given), "saves");
  }
  Environment env;
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", nullptr);
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"sim", "--seconds", "1"}, out, err), 2);
  std::string line = err.str();
  EXPECT_NE(line.find("no data folder"), std::string::npos) << line;
  EXPECT_NE(line.find("--data-dir"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  std::ostringstream playOut, playErr;
  EXPECT_EQ(RunCommandLine({"play"}, playOut, playErr), 2);  // before any window opens
  EXPECT_NE(playErr.str().find("no data folder"), std::string::npos) << playErr.str();
}

}  // namespace
}  // namespace dv
