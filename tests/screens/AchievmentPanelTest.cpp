/*
 * Runs the shipped main menu and checks its awards popup: what the rows display, when they can be
 * claimed, what a claim pays and when the menu's badge shows. Progress enters through
 * DataController::DoAchievment or by writing the saved entries directly, and a row shows it after
 * DisplayContent, which the tests call themselves whenever they change data under an open popup.
 * Claims go through real button clicks, and their effect is read from the row's texts, the static
 * coin balance and the stored preferences. The catalogue is altered after the menu has loaded, so
 * whatever the menu did at its start used the shipped tiers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedMenu.h"
#include "TestSupport.h"
#include "persistence/DataController.h"
#include "persistence/Utils.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiSystem.h"
#include "screens/AchievmentPanel.h"
#include "screens/BouderAchievment.h"
#include "screens/MenuController.h"

namespace {

using dv::test::kFrame;
using Tiers = std::vector<DataAchievement::Content>;

// Rows share the same child names, so a button in any row but the first is pressed by its full
// path, with the index and the child's name appended. The plain name BtnClaim is used for row 0.
const char* const kRowPath = "Canvas/AchievmentPanel/Panel/Scroll/Content/BouderAchievment_";

// The shipped menu over an empty store, past its open-app cover, with row 0 on the
// tiers {require 10, reward 100}, {require 20, reward 300}.
struct AwardsMenu : dv::test::ShippedMenu {
  DataController* data = nullptr;
  AchievmentPanel* panel = nullptr;

  // The request is a static flag, so it is written on every construction, false included;
  // otherwise a value left by an earlier test would decide how this menu starts. It must be set
  // before Load, since the menu acts on it while starting.
  explicit AwardsMenu(bool openRequested = false) {
    MenuController::openAchievement = openRequested;
    Load();
    data = DataController::instance.Get();
    panel = menu ? menu->achievementPanel.Get() : nullptr;
    // Each pair is written reward first, then the requirement: {100, 10} pays 100 for 10. Missing
    // data or a missing popup is tolerated here, and the tests assert on panel before they go on.
    if (data) data->dataAchievement.infos[0].contents = {{100, 10}, {300, 20}};
  }
  // Goes down one level at a time: at each object it looks for the row among the children, and
  // otherwise enters the first child named Panel, Scroll or Content. It gives null once a level
  // has neither, which is how a row past the last one is reported. It dereferences panel, so that
  // must be checked first.
  BouderAchievment* Row(int i) {
    for (dv::SceneObject* o = &panel->object(); o;) {
      dv::SceneObject* next = nullptr;
      for (const auto& c : o->children()) {
        if (c->name() == "BouderAchievment_" + std::to_string(i)) return c->GetComponent<BouderAchievment>();
        if (!next && (c->name() == "Panel" || c->name() == "Scroll" || c->name() == "Content")) next = c.get();
      }
      o = next;
    }
    return nullptr;
  }
  // The cover over the claim button is on while there is nothing to claim. The row must exist, as
  // its pointer is not tested.
  bool Covered(int i) { return Row(i)->lockClaim->activeSelf(); }
  bool Badge() { return menu->warningAchievement->activeSelf(); }
};

TEST(AchievmentPanelTest, EveryCatalogueEntryHasItsRowWiredToItsWidgets) {
  AwardsMenu m;
  ASSERT_NE(m.panel, nullptr);
  EXPECT_FALSE(m.panel->object().activeSelf());
  size_t rows = m.data->dataAchievement.infos.size();
  for (size_t i = 0; i < rows; ++i) {
    SCOPED_TRACE(i);
    BouderAchievment* row = m.Row(static_cast<int>(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index, static_cast<int>(i));
    EXPECT_TRUE(row->nameQuestText && row->desQuestText && row->rewardText && row->processText);
    EXPECT_TRUE(row->fillImg && row->lockClaim);
  }
  // Nothing may follow the last catalogue entry, so rows and entries match one to one.
  EXPECT_EQ(m.Row(static_cast<int>(rows)), nullptr);
}

TEST(AchievmentPanelTest, ARowShowsItsDisplayedTier) {
  struct Case {
    const char* label;
    const char* tmpl;
    Tiers tiers;
    // The values are the tier index, the amount counted so far and whether the tier is passed. In
    // the first case, index 1 with 7 counted selects the tier asking for 20, so the row reads 7/20
    // and the bar is 0.35 full. An index outside the list shows the nearest tier: 5 gives the
    // second, -3 the first. A requirement of 0 gives a full bar, not 0 divided by 0.
    SaveDataAchievement save;
    std::string name, des, reward, progress;
    float fill;
    bool covered;
  };
  const Tiers two = {{100, 10}, {300, 20}};
  // clang-format off
  const Case cases[] = {
      {"second tier, 7 counted", "Win xx levels", two, {1, 7, false},
       "Puzzle Solver 2", "Win 20 levels", "300", "7/20", 0.35f, true},
      {"past the last tier", "Win xx levels", two, {5, 0, false},
       "Puzzle Solver 2", "Win 20 levels", "300", "0/20", 0, true},
      {"stored negative tier", "Win xx levels", two, {-3, 10, true},
       "Puzzle Solver 1", "Win 10 levels", "100", "10/10", 1, false},
      {"a tier asking for nothing", "Win xx levels", {{50, 0}}, {0, 0, true},
       "Puzzle Solver 1", "Win 0 levels", "50", "0/0", 1, false},
      {"every xx replaced", "xx of xxxx", two, {0, 3, false},
       "Puzzle Solver 1", "10 of 1010", "100", "3/10", 0.3f, true},
  };
  // clang-format on

  AwardsMenu m;
  ASSERT_NE(m.panel, nullptr);
  m.menu->OpenAchievement(true);
  BouderAchievment* row = m.Row(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m.data->dataAchievement.infos[0].contents = c.tiers;
    m.data->dataAchievement.infos[0].des = c.tmpl;
    m.data->saveDataAchievement[0] = c.save;
    // The data was replaced behind the row's back, so the row has to be told to read it again.
    row->DisplayContent();
    EXPECT_EQ(row->nameQuestText->text, c.name);
    EXPECT_EQ(row->desQuestText->text, c.des);
    EXPECT_EQ(row->rewardText->text, c.reward);
    EXPECT_EQ(row->processText->text, c.progress);
    EXPECT_NEAR(row->fillImg->FillAmount(), c.fill, 1e-6);
    EXPECT_EQ(m.Covered(0), c.covered);
  }
}

TEST(AchievmentPanelTest, ARowWithoutACatalogueEntryOrTiersShowsNothingNewAndPaysNothing) {
  AwardsMenu m;
  ASSERT_NE(m.panel, nullptr);
  m.menu->OpenAchievement(true);
  BouderAchievment* row = m.Row(0);
  // The saved entry is marked passed with 12 counted, so the absent tier is the only thing left to
  // stop the payment.
  m.data->saveDataAchievement[0] = {0, 12, true};
  // Past the catalogue, then an entry whose tiers are gone.
  for (int index : {9, 0}) {
    SCOPED_TRACE(index);
    row->index = index;
    if (index == 0) m.data->dataAchievement.infos[0].contents.clear();
    // Opened anew in each round, so the warning found must come from this round's index.
    dv::test::LogCapture log;
    row->DisplayContent();
    EXPECT_TRUE(log.Contains(dv::LogType::Warning, "no achievement " + std::to_string(index)));
    EXPECT_TRUE(m.Covered(0));
    row->BtnClaim();
    EXPECT_EQ(Utils::currentCoin, 0);
  }
}

TEST(AchievmentPanelTest, TenWinsPassTheFirstTierAndClaimsPayTheDisplayedTierTheLastOneForEver) {
  AwardsMenu m;
  ASSERT_NE(m.panel, nullptr);
  // Ten single wins exactly meet the first tier's requirement of 10.
  for (int win = 0; win < 10; ++win) m.data->DoAchievment(0, 1);
  m.menu->CheckDisplayWarningAchievement();
  EXPECT_TRUE(m.Badge());

  ASSERT_TRUE(m.Click("BtnAchievement"));
  EXPECT_TRUE(m.panel->object().activeSelf());
  // Opening the popup takes the badge away although the reward has not been claimed yet.
  EXPECT_FALSE(m.Badge());
  EXPECT_EQ(m.panel->sc->normalizedPosition, 0);
  m.Seconds(0.4);
  EXPECT_FALSE(m.Covered(0));
  EXPECT_TRUE(m.Covered(1));
  // Row 1 is not passed: its covered button pays nothing.
  ASSERT_TRUE(m.Click(std::string(kRowPath) + "1/BtnClaim"));
  EXPECT_EQ(Utils::currentCoin, 0);

  struct Step {
    int counted;
    int coins;
  };
  // The first claim pays tier 1; then the last tier passes and pays again and again.
  const Step steps[] = {{0, 100}, {20, 400}, {20, 700}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.coins);
    m.data->DoAchievment(0, s.counted);
    m.Row(0)->DisplayContent();
    ASSERT_TRUE(m.Click("BtnClaim"));
    EXPECT_EQ(Utils::currentCoin, s.coins);
    EXPECT_EQ(m.panel->coinText->text, std::to_string(s.coins));
    // Every claim ends in the same view: the second tier with its count back at zero, since there
    // is no third tier to move on to.
    EXPECT_EQ(m.Row(0)->nameQuestText->text, "Puzzle Solver 2");
    EXPECT_EQ(m.Row(0)->processText->text, "0/20");
    EXPECT_EQ(m.Row(0)->rewardText->text, "300");
    EXPECT_TRUE(m.Covered(0));
    // A claim is kept at once, not only when the app goes to the background.
    EXPECT_EQ(dv::Prefs::GetInt("totalcoin"), s.coins);
    EXPECT_NE(dv::Prefs::GetString("saveachievement").find(R"("pass":false)"), std::string::npos);
  }
  // The stored level rises with each of the three claims, past the last index of 1, and the
  // display holds it to the last tier. Code that indexes the tiers with it has to do the same.
  EXPECT_EQ(m.data->saveDataAchievement[0].currentLevel, 3);
  // A second press on the claimed row changes nothing.
  ASSERT_TRUE(m.Click("BtnClaim"));
  EXPECT_EQ(Utils::currentCoin, 700);
}

TEST(AchievmentPanelTest, KillsPastTheRequirementFillTheBarAndWaitForTheClaim) {
  AwardsMenu m;
  ASSERT_NE(m.panel, nullptr);
  m.data->dataAchievement.infos[4].contents = {{250, 50}, {600, 100}};
  m.data->DoAchievment(4, 48);
  m.data->DoAchievment(4, 5);
  // 48 and 5 make 53, which the text shows in full while the bar stops at 1.
  m.menu->OpenAchievement(true);
  BouderAchievment* row = m.Row(4);
  EXPECT_EQ(row->processText->text, "53/50");
  EXPECT_EQ(row->fillImg->FillAmount(), 1);
  EXPECT_FALSE(m.Covered(4));
  // Kills made while the reward waits are not counted.
  m.data->DoAchievment(4, 7);
  row->DisplayContent();
  EXPECT_EQ(row->processText->text, "53/50");

  m.Seconds(0.4);
  ASSERT_TRUE(m.Click(std::string(kRowPath) + "4/BtnClaim"));
  EXPECT_EQ(Utils::currentCoin, 250);
  // The count restarts at zero: the 3 kills beyond the requirement are not carried into the next
  // tier.
  EXPECT_EQ(row->processText->text, "0/100");
  m.data->DoAchievment(4, 3);
  row->DisplayContent();
  EXPECT_EQ(row->processText->text, "3/100");
}

TEST(AchievmentPanelTest, ClosingBringsTheBadgeBackOnlyWhileARowIsStillPassed) {
  for (bool stillPassed : {true, false}) {
    SCOPED_TRACE(stillPassed);
    AwardsMenu m;
    ASSERT_NE(m.panel, nullptr);
    for (int win = 0; win < 10; ++win) m.data->DoAchievment(0, 1);
    // Passes a second row that is never claimed here, so after row 0 is claimed there is still a
    // reason for the badge.
    if (stillPassed) m.data->DoAchievment(2, 3);
    ASSERT_TRUE(m.Click("BtnAchievement"));
    m.Seconds(0.4);
    ASSERT_TRUE(m.Click("BtnClaim"));
    ASSERT_TRUE(m.Click("BtnClose"));
    EXPECT_TRUE(m.panel->object().activeSelf());  // its closing animation is still running
    EXPECT_EQ(m.Badge(), stillPassed);
    m.Seconds(0.3);
    EXPECT_FALSE(m.panel->object().activeSelf());
    EXPECT_EQ(m.Badge(), stillPassed);
  }
}

TEST(AchievmentPanelTest, TheAwardsRequestFromThePlaySceneOpensThePopupAtStart) {
  AwardsMenu m(true);
  ASSERT_NE(m.panel, nullptr);
  EXPECT_TRUE(m.panel->object().activeSelf());
  // The menu clears the request once it has served it, so a later start does not open the popup
  // again.
  EXPECT_FALSE(MenuController::openAchievement);
  EXPECT_EQ(m.Row(0)->processText->text, "0/5");  // the shipped first tier: the catalogue was set after the start
}

}  // namespace
