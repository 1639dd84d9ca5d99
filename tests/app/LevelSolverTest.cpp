/*
 * Solves small fixture levels with dv::LevelSolver and compares the number of orders, the wins and
 * the shortest winning order, first through the class and then through the `author solve` command.
 * The command test works on a copy, because `--write` puts a script beside the level it is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LevelSolver.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(DROVANEL_TEST_FIXTURES) + "/solver/" + name; }

TEST(LevelSolverTest, EveryOrderOfTheLevelsMovesIsPlayedToItsOutcome) {
  struct Case {
    const char* file;
    size_t orders;
    int wins;
    const char* shortest;  // the winning order with the fewest moves, or empty
  };
  const Case cases[] = {
      {"one_order_wins.json", 4, 1, "Pin_Gate"},
      {"every_order_wins.json", 1, 1, "Pin_Lava"},
      {"no_order_wins.json", 1, 0, ""},
  };
  for (const Case& c : cases) {
    dv::LevelSolver solver(DROVANEL_SOURCE_ASSETS, {});
    std::string problem;
    ASSERT_TRUE(solver.Solve(Fixture(c.file), problem)) << c.file << ": " << problem;
    EXPECT_EQ(solver.orders().size(), c.orders) << c.file;
    EXPECT_EQ(solver.wins(), c.wins) << c.file;
    // With no winning order Shortest gives null, which the next line turns into the empty text of
    // the table's last row.
    const dv::LevelSolver::Order* best = solver.Shortest();
    EXPECT_EQ(best ? solver.Describe(*best) : "", c.shortest) << c.file;
  }
}

TEST(LevelSolverTest, TheShortestWinBecomesAScriptThatWinsAndTheShareAndSingleMoveAreTold) {
  dv::LevelSolver solver(DROVANEL_SOURCE_ASSETS, {});
  std::string problem;
  ASSERT_TRUE(solver.Solve(Fixture("one_order_wins.json"), problem)) << problem;
  // One win among four orders: 1 / 4 = 0.25.
  EXPECT_DOUBLE_EQ(solver.winShare(), 0.25);
  EXPECT_TRUE(solver.singleMoveWins());
  const dv::LevelSolver::Order* best = solver.Shortest();
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(solver.Script(*best, best->pace), R"([{"t":1.5,"pull":"Pin_Gate"}])");
}

TEST(LevelSolverTest, AFileThatIsNoLevelIsToldNotPlayed) {
  dv::LevelSolver solver(DROVANEL_SOURCE_ASSETS, {});
  std::string problem;
  EXPECT_FALSE(solver.Solve(Fixture("missing.json"), problem));
  EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace {

TEST(LevelSolverTest, SolveWritesTheShortestWinningScriptBesideTheLevel) {
  dv::test::TempFolder folder;
  std::string level = folder / "Level_X.json";
  // Solving the copy keeps the written script out of the fixtures folder.
  std::filesystem::copy_file(Fixture("one_order_wins.json"), level);
  std::ostringstream out, err;
  EXPECT_EQ(dv::RunCommandLine({"author", "solve", "--write", level}, out, err), 0) << err.str();
  std::ifstream written(folder / "Level_X.win.json");
  std::string script((std::istreambuf_iterator<char>(written)), {});
  // The file holds the text that Script gives for this level, plus a closing newline.
  EXPECT_EQ(script, "[{\"t\":1.5,\"pull\":\"Pin_Gate\"}]\n");
  EXPECT_NE(out.str().find("4 orders of 2 moves, 1 win (25 %)"), std::string::npos) << out.str();
  // Solved again, the search agrees with the script now beside the level.
  std::ostringstream again, againErr;
  // Run without --write, so the script it finds is the one the first call left in the folder.
  EXPECT_EQ(dv::RunCommandLine({"author", "solve", level}, again, againErr), 0) << againErr.str();
  EXPECT_NE(again.str().find("its winning script's order (Pin_Gate) wins in the search too"), std::string::npos)
      << again.str();

  std::ostringstream out2, err2;
  // A level that is solved but has no winning order ends with status 1, and the reason goes to the
  // error stream.
  EXPECT_EQ(dv::RunCommandLine({"author", "solve", Fixture("no_order_wins.json")}, out2, err2), 1);
  EXPECT_NE(err2.str().find("no order of its moves wins"), std::string::npos) << err2.str();
}

}  // namespace
