/*
 * Copies the shipped menu scene, puts one content mistake into the copy and runs `author verify`
 * on it. Each case holds a function that spoils the scene and the message expected for it; an
 * unspoiled copy must pass. The helpers return references into the loaded scene, so a case's edit
 * lands in the document that is then written out and verified.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

using Ordered = nlohmann::ordered_json;

// The ordered JSON type keeps the members in file order when the scene is written out again. A
// file that cannot be read makes the parse throw, which fails the test.
Ordered Read(const std::string& path) {
  std::ifstream in(path);
  return Ordered::parse(in);
}

// The first object (depth first) with this id.
Ordered* ById(Ordered& node, int id) {
  // An object without an id counts as -1, so it cannot match a real id.
  if (node.is_object() && node.value("id", -1) == id) return &node;
  if (node.is_object() || node.is_array())
    for (auto& child : node)
      if (Ordered* found = ById(child, id)) return found;
  return nullptr;
}

// Throws when the type is absent, so a renamed component fails the test instead of being edited in
// vain.
Ordered& Component(Ordered& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no " + type);
}

// The shipped menu with one authoring slip, verified as a designer would.
TEST(ShopContentCheckTest, VerifyNamesTheFileAndTheEntryOfEachSlip) {
  const std::string assets = DROVANEL_SOURCE_ASSETS;
  struct Case {
    const char* slip;
    // `shop` lies inside `scene`; an edit through either reaches the written file.
    std::function<void(Ordered& scene, Ordered& shop)> spoil;
    const char* message;  // empty: the file passes
  };
  // The numbers follow from nine heroes: erase(8) drops the ninth icon and leaves 8, push_back
  // makes 10 items, and swapping items 0 and 1 puts hero 1 at index 0.
  const Case cases[] = {
      {"none", [](Ordered&, Ordered&) {}, ""},
      {"short icon list", [](Ordered&, Ordered& shop) { shop["spriteHero"].erase(8); },
       "SkinShopManager.spriteHero has 8 entries for 9 heroes"},
      {"one avatar", [](Ordered&, Ordered& shop) { shop["spriteHero"][2]["info"]["avatar"].erase(1); },
       "SkinShopManager.spriteHero[2] needs a locked and an owned avatar"},
      {"long item list", [](Ordered&, Ordered& shop) { shop["skinShopItem"].push_back(shop["skinShopItem"][0]); },
       "SkinShopManager.skinShopItem has 10 entries for 9 heroes"},
      {"items swapped", [](Ordered&, Ordered& shop) { std::swap(shop["skinShopItem"][0], shop["skinShopItem"][1]); },
       "SkinShopManager.skinShopItem[0] shows hero 1"},
      {"unknown skin",
       [&assets](Ordered& scene, Ordered&) {
         // The edited catalogue is placed in the scene itself, so the shipped catalogue file stays
         // as it is.
         Ordered heroes = Read(assets + "/catalogues/HeroData.json");
         heroes["infos"][4]["nameSkin"] = "hero_nobody";
         Component(*ById(scene, 2), "DataController")["heroData"] = heroes;
       },
       "hero 4 (Knight) wears skin \"hero_nobody\", which the preview's skeleton does not have"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slip);
    // Read afresh for every case, so the slips do not add up.
    Ordered scene = Read(assets + "/scenes/MainMenu.json");
    c.spoil(scene, Component(*ById(scene, 5000), "SkinShopManager"));
    std::string file = folder / "Menu.json";
    std::ofstream(file) << scene.dump(1);
    std::ostringstream out, err;
    int status = RunCommandLine({"author", "verify", file}, out, err);
    if (*c.message == '\0') {
      EXPECT_EQ(status, 0) << err.str();
      continue;
    }
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find(file + ": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace dv
