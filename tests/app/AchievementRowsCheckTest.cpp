/*
 * Checks that `author verify` accepts a scene only when its achievement rows and catalogue entries
 * match. Most scenes are generated as JSON text, written to a temporary file and run through the
 * command line; the last test does the same with the shipped menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// A scene with a collection store over `entries` achievements (entry `noTier` without tiers)
// and one popup row per index of `rows`.
std::string Scene(int entries, const std::vector<int>& rows, int noTier = -1) {
  std::string infos;
  // Entry i is named "A" plus i, which is how a message can say "achievement 3 (A3)".
  for (int i = 0; i < entries; ++i)
    infos += std::string(i ? "," : "") + R"({ "name": "A)" + std::to_string(i) + R"(", "des": "xx", "contents": )" +
             (i == noTier ? "[]" : R"([ { "numberReward": 1, "numberRequire": 1 } ])") + " }";
  std::string children;
  // The object's name follows its place in `rows`, the index its value: with {0, 1, 2, 3, 4, 2}
  // the sixth object is Row5 with index 2.
  for (size_t i = 0; i < rows.size(); ++i)
    children += std::string(i ? "," : "") + R"({ "name": "Row)" + std::to_string(i) +
                R"(", "components": [ { "type": "BouderAchievment", "index": )" + std::to_string(rows[i]) + " } ] }";
  return R"({ "objects": [ { "name": "DataController", "components": [ { "type": "DataController",
    "dataAchievement": { "infos": [ )" +
         infos + R"( ] } } ] }, { "name": "Popup", "children": [ )" + children + " ] } ] }";
}

TEST(AchievementRowsCheckTest, VerifyWantsOneRowPerCatalogueEntry) {
  struct Case {
    const char* label;
    std::string scene;
    const char* fault;  // null: the scene passes
  };
  // Each faulty scene breaks one rule. Two entries pass when there are no rows, yet four entries
  // with four matching rows fail, because won levels feed five.
  const Case cases[] = {
      {"one row each", Scene(5, {0, 1, 2, 3, 4}), nullptr},
      {"rows in any order", Scene(6, {5, 3, 1, 0, 2, 4}), nullptr},
      {"no rows at all", Scene(2, {}), nullptr},
      {"an entry without a row", Scene(5, {0, 1, 2, 4}), "achievement 3 (A3) has no row"},
      {"a row past the catalogue", Scene(5, {0, 1, 2, 3, 4, 5}), "Popup/Row5: row 5 has no catalogue entry"},
      {"a negative row", Scene(5, {0, 1, 2, 3, 4, -1}), "row -1 has no catalogue entry"},
      {"two rows for one entry", Scene(5, {0, 1, 2, 3, 4, 2}), "Popup/Row5: a second row for achievement 2"},
      {"an entry without tiers", Scene(5, {0, 1, 2, 3, 4}, 1), "achievement 1 (A1) has no tier"},
      {"fewer entries than won levels feed", Scene(4, {0, 1, 2, 3}), "lists 4 entries; won levels feed 5"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = folder / "scene.json";
    // The same path serves each case. Opening it truncates the last scene, and the temporary
    // stream closes at the end of the statement, so the command reads the whole text.
    std::ofstream(path) << c.scene;
    std::ostringstream out, err;
    int status = RunCommandLine({"author", "verify", path}, out, err);
    if (!c.fault) {
      EXPECT_EQ(status, 0) << err.str();
      EXPECT_EQ(out.str(), "ok " + path + "\n");
    } else {
      // A fault goes to the error stream alone, with no "ok" line beside it.
      EXPECT_EQ(status, 2);
      EXPECT_NE(err.str().find(c.fault), std::string::npos) << err.str();
      EXPECT_EQ(out.str(), "");
    }
  }
}

TEST(AchievementRowsCheckTest, TheShippedMenuPasses) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"author", "verify", "assets/scenes/MainMenu.json"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "ok assets/scenes/MainMenu.json\n");
}

}  // namespace
}  // namespace dv
