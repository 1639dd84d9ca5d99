/*
 * Checks how the player's progress is loaded from the preference store, changed and saved again.
 * Create makes a controller from a test template; on waking it lays the stored values over the
 * catalogue's defaults and fills the static fields of DataParam and Utils. Saves are set off by
 * pause, loss of focus or a direct call, and are then read back from the store key by key. Because
 * the statics and the instance pointer outlive a controller, tests that make several in a row
 * clear the pointer and destroy each one before the next.
 */
#include "persistence/DataController.h"

#include "persistence/PersistenceFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/prefs/FailingWrites.h"
#include "platform/prefs/TempFolder.h"

namespace dv {
namespace {

// Test catalogues: 3 heroes; 5 achievements, the first with tiers of 2 and 5,
// the second with one tier of 1, the last with a tier of 0.
class DataControllerTest : public test::PersistenceFixture {
 protected:
  // What the controller should load must be in the store before this call, since loading happens
  // while the object is created. The engine owns the object; the reference is good until it is
  // destroyed.
  DataController& Create() {
    SceneObject* o = t.engine.Instantiate(t.engine.templates().LoadTemplate("persistence/DataController.json"));
    return *o->GetComponent<DataController>();
  }
  std::vector<bool> Heroes(const DataController& dc) {
    std::vector<bool> unlocks;
    for (const auto& h : dc.savehero) unlocks.push_back(h.unlock);
    return unlocks;
  }
  // Builds a JSON array of equal items: "x" three times gives [x,x,x], and a count of 0 gives [].
  static std::string Repeat(const std::string& item, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out + "]";
  }

  // Being a member of the derived class, the engine is destroyed before the fixture's store, so
  // the store outlives its controllers.
  test::TestEngine t;
};

TEST_F(DataControllerTest, FirstRunBuildsDefaultsAndTheFirstSaveWritesThemExactly) {
  DataController& dc = Create();
  EXPECT_EQ(DataController::instance.Get(), &dc);
  EXPECT_TRUE(dc.object().keepAlive());
  EXPECT_EQ(Heroes(dc), (std::vector<bool>{true, false, false}));
  ASSERT_EQ(dc.saveDataAchievement.size(), 5u);
  ASSERT_EQ(dc.saveCastle.size(), 27u);
  EXPECT_EQ(Utils::currentCoin, 0);
  // Loading defaults must not write anything; the first write comes with the pause below.
  EXPECT_TRUE(store->Entries().empty());

  t.engine.NotifyAppPause(true);
  EXPECT_EQ(store->GetString("savehero"), "[{\"unlock\":true},{\"unlock\":false},{\"unlock\":false}]");
  EXPECT_EQ(store->GetString("saveachievement"),
            Repeat("{\"currentLevel\":0,\"currentNumber\":0,\"pass\":false}", 5));
  EXPECT_EQ(store->GetString("savecastle"), Repeat("{\"unlock\":false}", 27));
  for (const char* key : {"currenthero", "totalcoin", "firsttime", "currentlevelcastle"}) {
    SCOPED_TRACE(key);
    // A stored 0 has to be told apart from a missing key, hence HasKey and a fallback of -1.
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, -1), 0);
  }
}

TEST_F(DataControllerTest, SaveWritesEveryValueOfTheRun) {
  DataController& dc = Create();
  dc.savehero[2].unlock = true;
  // In order: currentLevel, currentNumber, pass.
  dc.saveDataAchievement[0] = {1, 4, false};
  dc.saveDataAchievement[1].pass = true;
  dc.saveCastle[26].unlock = true;
  DataParam::currentHero = 2;
  DataParam::currentLevelCastle = 3;
  DataParam::firsttime = 1;
  Utils::currentCoin = 1234;
  dc.SaveData();
  EXPECT_EQ(store->GetString("savehero"), "[{\"unlock\":true},{\"unlock\":false},{\"unlock\":true}]");
  EXPECT_EQ(store->GetString("saveachievement"),
            "[{\"currentLevel\":1,\"currentNumber\":4,\"pass\":false},"
            "{\"currentLevel\":0,\"currentNumber\":0,\"pass\":true},"
            "{\"currentLevel\":0,\"currentNumber\":0,\"pass\":false},"
            "{\"currentLevel\":0,\"currentNumber\":0,\"pass\":false},"
            "{\"currentLevel\":0,\"currentNumber\":0,\"pass\":false}]");
  std::string castle = Repeat("{\"unlock\":false}", 26);
  // Takes the closing bracket off the 26 locked entries and appends the unlocked one as the 27th.
  EXPECT_EQ(store->GetString("savecastle"), castle.substr(0, castle.size() - 1) + ",{\"unlock\":true}]");
  EXPECT_EQ(store->GetInt("currenthero", 0), 2);
  EXPECT_EQ(store->GetInt("currentlevelcastle", 0), 3);
  EXPECT_EQ(store->GetInt("firsttime", 0), 1);
  EXPECT_EQ(store->GetInt("totalcoin", 0), 1234);
}

// Stored entries are matched to heroes by position. A bad element costs only itself: with a 5 in
// the middle, hero 2 is still unlocked from the third entry. Text that is not an array at all
// leaves the defaults. Entries beyond the three heroes are dropped without a warning, and a short
// list leaves the remaining heroes at their defaults.
TEST_F(DataControllerTest, StoredHeroListsOverlayTheCatalogue) {
  struct Case {
    const char* name;
    const char* stored;
    std::vector<bool> loaded;
    bool warned;
  } cases[] = {
      {"first hero always unlocked", R"([{"unlock":false},{"unlock":true}])", {true, true, false}, false},
      {"longer than the catalogue", R"([{"unlock":true},{"unlock":false},{"unlock":true},{"unlock":true}])",
       {true, false, true}, false},
      {"null elements keep defaults", R"([null,null,{"unlock":true}])", {true, false, true}, false},
      {"absent and unknown members", R"([{},{"other":1},{"unlock":true,"x":[1]}])", {true, false, true}, false},
      {"empty array", "[]", {true, false, false}, false},
      {"empty text", "", {true, false, false}, false},
      {"member of the wrong type", R"([{"unlock":true},{"unlock":1},{"unlock":true}])", {true, false, true}, true},
      {"element that is no object", R"([{"unlock":true},5,{"unlock":true}])", {true, false, true}, true},
      {"an object, not an array", R"({"unlock":true})", {true, false, false}, true},
      {"not JSON", "[{\"unlock\":tr", {true, false, false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With an instance still set, the new controller would take itself for a later copy and load
    // nothing.
    DataController::instance = nullptr;
    store->SetString("savehero", c.stored);
    // Opened just before the load, so that only this case's messages are counted.
    test::LogCapture log;
    DataController& dc = Create();
    EXPECT_EQ(Heroes(dc), c.loaded);
    EXPECT_EQ(log.Count(LogType::Warning) > 0, c.warned);
    // Removed at once, not at a later frame, so the next case starts without it.
    t.engine.DestroyImmediate(&dc.object());
  }
}

TEST_F(DataControllerTest, StoredAchievementsAndCastleOverlayByPosition) {
  // The null holds its place: the entry after it belongs to achievement 2, not 1. That entry has
  // no currentNumber, so the number stays 0.
  store->SetString("saveachievement", R"([{"currentLevel":1,"currentNumber":4,"pass":false},null,{"pass":true}])");
  store->SetString("savecastle", R"([{"unlock":true},null,{"unlock":true}])");
  store->SetInt("currentlevelcastle", 2);
  store->SetInt("totalcoin", 700);
  store->SetInt("currenthero", 1);
  store->SetInt("firsttime", 1);
  DataController& dc = Create();
  EXPECT_EQ(dc.saveDataAchievement[0].currentLevel, 1);
  EXPECT_EQ(dc.saveDataAchievement[0].currentNumber, 4);
  EXPECT_FALSE(dc.saveDataAchievement[1].pass);
  EXPECT_TRUE(dc.saveDataAchievement[2].pass);
  EXPECT_EQ(dc.saveDataAchievement[2].currentNumber, 0);
  EXPECT_TRUE(dc.saveCastle[0].unlock);
  EXPECT_FALSE(dc.saveCastle[1].unlock);
  EXPECT_TRUE(dc.saveCastle[2].unlock);
  EXPECT_EQ(dc.saveCastle.size(), 27u);
  EXPECT_EQ(DataParam::currentLevelCastle, 2);
  EXPECT_EQ(Utils::currentCoin, 700);
  EXPECT_EQ(DataParam::currentHero, 1);
  EXPECT_EQ(DataParam::firsttime, 1);
}

// A hero index outside the list falls back to 0, and 3 is the first one outside for three heroes.
// Negative coins become 0. The castle level is clamped to its 27 entries instead, so 40 becomes 26
// and -3 becomes 0.
TEST_F(DataControllerTest, OutOfRangeStoredValuesFallBackSoundly) {
  struct Case {
    const char* key;
    int stored;
    int* field;
    int loaded;
  } cases[] = {
      {"currenthero", 3, &DataParam::currentHero, 0},
      {"currenthero", 99, &DataParam::currentHero, 0},
      {"currenthero", -1, &DataParam::currentHero, 0},
      {"totalcoin", -50, &Utils::currentCoin, 0},
      {"currentlevelcastle", 40, &DataParam::currentLevelCastle, 26},
      {"currentlevelcastle", -3, &DataParam::currentLevelCastle, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    DataController::instance = nullptr;
    // Leaves the tested key as the only one stored, so that exactly one warning can be expected.
    store->DeleteAll();
    store->SetInt(c.key, c.stored);
    test::LogCapture log;
    DataController& dc = Create();
    EXPECT_EQ(*c.field, c.loaded);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    t.engine.DestroyImmediate(&dc.object());
  }
}

TEST_F(DataControllerTest, AchievementProgressFollowsTheTierRules) {
  DataController& dc = Create();
  // Its first tier is 2, so two steps of 1 are needed to pass it.
  auto& wins = dc.saveDataAchievement[0];
  dc.DoAchievment(0, 1);
  EXPECT_FALSE(wins.pass);
  dc.DoAchievment(0, 1);
  EXPECT_TRUE(wins.pass);
  EXPECT_TRUE(dc.CheckWarningAchievement());
  // While a reward waits nothing is counted.
  dc.DoAchievment(0, 3);
  // Stays at 2 rather than going to 5.
  EXPECT_EQ(wins.currentNumber, 2);

  // A tier of 0 passes at once.
  dc.DoAchievment(4, 0);
  EXPECT_TRUE(dc.saveDataAchievement[4].pass);

  // One tier: once claimed it passes again and again.
  auto& single = dc.saveDataAchievement[1];
  for (int claim = 0; claim < 3; ++claim) {
    SCOPED_TRACE(claim);
    dc.DoAchievment(1, 1);
    EXPECT_TRUE(single.pass);
    // Plays the part of claiming the reward: next level, count back to 0, flag cleared. From the
    // second round on, the level lies past the only tier, and a count of 1 must still be enough.
    single.currentLevel += 1;
    single.currentNumber = 0;
    single.pass = false;
  }
  EXPECT_EQ(single.currentLevel, 3);
}

TEST_F(DataControllerTest, NoWarningWithoutAPassedTier) {
  DataController& dc = Create();
  EXPECT_FALSE(dc.CheckWarningAchievement());
  // One flag anywhere in the list is enough, here the fourth.
  dc.saveDataAchievement[3].pass = true;
  EXPECT_TRUE(dc.CheckWarningAchievement());
}

TEST_F(DataControllerTest, AnAchievementOutsideTheListCountsNothing) {
  DataController& dc = Create();
  // The list has five entries, so 5 is the first index past its end.
  for (int index : {-1, 5, 99}) {
    SCOPED_TRACE(index);
    test::LogCapture log;
    dc.DoAchievment(index, 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no achievement"));
  }
  // The warning alone is not enough: no entry may have been counted in place of the missing one.
  for (const auto& r : dc.saveDataAchievement) EXPECT_EQ(r.currentNumber, 0);
}

TEST_F(DataControllerTest, SavesOncePerFocusLossAndOnPauseOnly) {
  Create();
  Utils::currentCoin = 10;
  // The values 10, 20 and 30 mark which event wrote the store last.
  t.engine.NotifyAppFocus(false);
  EXPECT_EQ(store->GetInt("totalcoin", -1), 10);

  Utils::currentCoin = 20;
  t.engine.NotifyAppFocus(true);
  t.engine.NotifyAppPause(false);
  t.Frames(3);
  // Still the old value: neither regaining focus, nor resuming, nor running frames saves.
  EXPECT_EQ(store->GetInt("totalcoin", -1), 10);

  t.engine.NotifyAppPause(true);
  EXPECT_EQ(store->GetInt("totalcoin", -1), 20);
  // Changed again, so that the save on the second focus loss can be told from the one on pause.
  Utils::currentCoin = 30;
  t.engine.NotifyAppFocus(false);
  EXPECT_EQ(store->GetInt("totalcoin", -1), 30);
}

// A kill or a failing disk between two keys must not leave new achievements beside old coins.
TEST_F(DataControllerTest, ASaveWritesAllItsKeysOrNone) {
  test::TempFolder folder;
  // Opened after the fixture's store in memory, this one receives the saves from here on.
  auto file = PreferenceStore::Open(folder.path);
  DataController& dc = Create();
  Utils::currentCoin = 1400;
  Utils::LEVEL_INDEX = 8;
  dc.saveDataAchievement[0].currentNumber = 9;
  // Only the coin key is made to fail, yet the level and the achievements must stay out of the
  // file as well.
  ASSERT_TRUE(test::FailWritesOf(folder.path, DataParam::TOTALCOIN));
  test::LogCapture log;
  t.engine.NotifyAppPause(true);
  // A second attempt while writes still fail, this time by a direct call; with the pause that
  // makes two failed saves.
  DataController::SaveProgress();
  EXPECT_TRUE(file->Entries().empty());
  EXPECT_EQ(log.Count(LogType::Error), 2);  // one line per failed save

  ASSERT_TRUE(test::AllowWrites(folder.path));
  DataController::SaveProgress();
  // Closed before reopening, so the values below come from disk and not from the old store's
  // memory.
  file.reset();
  auto reopened = PreferenceStore::Open(folder.path);
  EXPECT_EQ(reopened->GetInt(Utils::LEVEL_KEY, 0), 8);
  EXPECT_EQ(reopened->GetInt(DataParam::TOTALCOIN, 0), 1400);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(reopened->GetString(DataParam::SAVEACHIEVEMENT).rfind("[{\"currentLevel\":0,\"currentNumber\":9,", 0), 0u);
}

TEST_F(DataControllerTest, ALaterCopyRemovesItselfAndLoadsNothing) {
  DataController& first = Create();
  first.savehero[1].unlock = true;
  Utils::currentCoin = 77;
  // Differs from the 77 in memory, so a second copy that loaded would show itself by setting the
  // coins to 5.
  store->SetInt("totalcoin", 5);
  Create();
  t.Frames(1);
  std::vector<DataController*> all;
  // The instance pointer alone would not reveal a leftover copy, so every root is searched.
  for (const auto& root : t.engine.roots()) root->GetComponentsInChildren(all, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], &first);
  EXPECT_EQ(DataController::instance.Get(), &first);
  EXPECT_EQ(Utils::currentCoin, 77);
  EXPECT_TRUE(first.savehero[1].unlock);
}

TEST_F(DataControllerTest, ACatalogueFileThatCannotBeReadIsALoadError) {
  try {
    t.engine.templates().LoadText(
        "persistence/Broken.json",
        R"({ "objects": [ { "id": 1, "name": "DC", "components": [ { "type": "DataController",
             "heroData": { "asset": "persistence/Missing.json" } } ] } ] })");
    // Reached only if loading did not throw.
    ADD_FAILURE() << "no error";
  } catch (const LoadError& e) {
    std::string what = e.what();
    // The message must name both the field and the file, so that a broken catalogue can be traced.
    EXPECT_NE(what.find("heroData"), std::string::npos) << what;
    EXPECT_NE(what.find("persistence/Missing.json"), std::string::npos) << what;
  }
}

// The shipped scenes each hold the store, so either can start alone, and it survives moving between them.
TEST(DataControllerScenesTest, BothScenesHoldOneStoreThatSurvivesSceneLoads) {
  // This test has no fixture, so it opens its own store. Declared before the engine, it is
  // destroyed after it.
  auto store = PreferenceStore::OpenInMemory();
  DataController::instance = nullptr;
  Engine engine({DROVANEL_SOURCE_ASSETS, 1});
  for (const char* first : {"MainMenu", "MainGame"}) {
    SCOPED_TRACE(first);
    // Cleared for the second pass, which has to create its controller from the other scene.
    DataController::instance = nullptr;
    ASSERT_TRUE(engine.scenes().LoadScene(first));
    engine.Frame(test::kFrame);
    DataController* dc = DataController::instance.Get();
    ASSERT_NE(dc, nullptr);
    ASSERT_GE(dc->heroData.infos.size(), 8u);
    EXPECT_EQ(dc->heroData.infos[5].typeUnlock, HeroData::TypeUnlock::DAILYREWARD);
    ASSERT_GE(dc->dataAchievement.infos.size(), 5u);
    for (const auto& a : dc->dataAchievement.infos) EXPECT_FALSE(a.contents.empty()) << a.name;

    // Goes to the other scene, which brings a store object of its own that has to give way to the
    // first.
    ASSERT_TRUE(engine.scenes().LoadScene(std::string(first) == "MainMenu" ? "MainGame" : "MainMenu"));
    engine.Frame(test::kFrame);
    engine.Frame(test::kFrame);
    // The same object as before the change of scene, not an equal new one.
    EXPECT_EQ(DataController::instance.Get(), dc);
    std::vector<DataController*> all;
    for (const auto& root : engine.roots()) root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
    // It survives scene loads, so unless it is destroyed here it would still be there in the
    // second pass.
    engine.DestroyImmediate(&dc->object());
  }
}

}  // namespace
}  // namespace dv
