#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv::test {

// Starts of the game on one data folder, as a player starting it again and again.
struct GameRuns {
  TempFolder folder;

  std::string data() const { return folder / "data"; }
  // One `sim` run of the script with more arguments: its report, or {} when it failed.
  nlohmann::json Run(const std::string& script, const std::vector<std::string>& more) {
    std::string path = folder / ("script_" + std::to_string(scripts_++) + ".json");
    std::ofstream(path) << script;
    std::vector<std::string> args = {"sim", "--data-dir", data(), "--script", path};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    int status = RunCommandLine(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return status == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json::object();
  }

 private:
  int scripts_ = 0;
};

}  // namespace dv::test
