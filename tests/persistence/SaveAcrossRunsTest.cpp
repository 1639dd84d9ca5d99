#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

struct SimRun {
  int status = -1;
  nlohmann::json report;
  std::string err;
};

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
  EXPECT_EQ(nlohmann::json::parse(prefs["savecastle"].get<std::string>()).size(), 27u);
  EXPECT_EQ(prefs["savehero"].get<std::string>().rfind("[{\"unlock\":true},{\"unlock\":false}", 0), 0u);
  EXPECT_TRUE(prefs["saveachievement"].is_string());

  {  // what a run of play would have left behind
    auto store = PreferenceStore::Open(data.path);
    store->SetInt("totalcoin", 300);
    store->SetString("savehero", "[{\"unlock\":true},{\"unlock\":true}]");
  }
  SimRun second = Sim({"sim", "--seconds", "1", "--data-dir", data.path, "--query", "Utils.currentCoin"});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.report["queries"]["Utils.currentCoin"], 300);
  EXPECT_EQ(second.report["prefs"]["totalcoin"], 300);
  EXPECT_EQ(second.report["prefs"]["savehero"].get<std::string>().rfind("[{\"unlock\":true},{\"unlock\":true},{\"unlock\":false}", 0), 0u);
}

TEST(SaveAcrossRunsTest, AnUnusableDataFolderStopsSimWithOneLine) {
  test::TempFolder data;
  { std::ofstream(data / "file") << "x"; }
  SimRun run = Sim({"sim", "--seconds", "1", "--data-dir", data / "file"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace dv
