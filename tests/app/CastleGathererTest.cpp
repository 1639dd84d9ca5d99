/*
 * Runs `author gather-castle` on a copy of the shipped menu scene whose castle list was cut to two
 * entries, and checks what the command writes back. The shipped list, read before the cut,
 * supplies the expected answer. The command rewrites the copy in place, so the test parses the
 * file again after the first run; a second run on the result must report that there is nothing
 * left to gather.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// Returns a pointer into the given document, so an edit through it changes the scene; it must not
// be used once that document is gone.
nlohmann::json* CastleEntry(nlohmann::json& object) {
  if (object.contains("components"))
    for (auto& c : object["components"])
      if (c.value("type", "") == "CastlePanel") return &c;
  if (object.contains("children"))
    for (auto& child : object["children"])
      if (nlohmann::json* found = CastleEntry(child)) return found;
  return nullptr;
}

// The menu scene with its castle list cut back to two pieces, gathered again: the rest
// follow in child order, once.
TEST(CastleGathererTest, ListsTheRemainingPiecesInChildOrderOnce) {
  test::TempFolder folder;
  std::ifstream in(std::string(DROVANEL_SOURCE_ASSETS) + "/scenes/MainMenu.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json* entry = nullptr;
  for (auto& root : scene["objects"])
    if (!entry) entry = CastleEntry(root);
  ASSERT_NE(entry, nullptr);
  nlohmann::json shipped = (*entry)["castle"];
  ASSERT_EQ(shipped.size(), 27u);
  (*entry)["castle"] = {shipped[5], shipped[0]};
  (*entry)["load"] = false;
  std::string path = folder / "MainMenu.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command opens it.
  std::ofstream(path) << scene.dump(1);

  auto gather = [&] {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"author", "gather-castle", path}, out, err), 0) << err.str();
    return out.str();
  };
  EXPECT_NE(gather().find("27 castle pieces"), std::string::npos);
  std::ifstream again(path);
  nlohmann::json gathered = nlohmann::json::parse(again);
  entry = nullptr;
  for (auto& root : gathered["objects"])
    if (!entry) entry = CastleEntry(root);
  ASSERT_NE(entry, nullptr);
  // The two kept entries stay in front in their given order. The loop starts at 1 and passes over
  // 5, so it adds 25 more and makes 27.
  nlohmann::json expected = {shipped[5], shipped[0]};
  for (size_t i = 1; i < shipped.size(); ++i)
    if (i != 5) expected.push_back(shipped[i]);
  EXPECT_EQ((*entry)["castle"], expected);
  EXPECT_EQ((*entry)["load"], true);
  EXPECT_NE(gather().find("already gathered"), std::string::npos);
}

}  // namespace
}  // namespace dv
