/*
 * Plays the castle popup of the shipped menu through its build cycle and checks the coins, the
 * stored progress and the visible pieces at each stage. A build runs from the draw, through a
 * result card and the builder's hammering, to a settling smoke and back to idle; payment and
 * storage happen at the end of the draw, while the piece appears only after the hammering. The
 * tests move between these stages by clicks and by letting simulated time pass, so their waits
 * depend on the lengths of the animations. Progress lives partly in statics and partly in the
 * preference store, which has to be filled before the menu loads. The last test leaves the menu
 * aside and feeds the content checker one spoiled popup at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedMenu.h"
#include "TestSupport.h"
#include "app/CastleContentCheck.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/anim/PanelAnimator.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonWidget.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiSystem.h"
#include "screens/CastlePanel.h"
#include "screens/MenuController.h"

namespace {

using dv::test::kFrame;
constexpr int kPieces = DataController::kCastlePieces;

// The shipped menu over a store seeded with a balance and castle progress, past its
// open-app cover.
struct CastleMenu : dv::test::ShippedMenu {
  CastlePanel* castle = nullptr;

  CastlePanel& panel() { return *castle; }

  // The step and the set of built pieces are stored separately and nothing here ties them
  // together, so a test has to pass a step that fits the number of pieces.
  CastleMenu(int coins, int step, const std::set<int>& built, bool openAtStart = false) {
    dv::Prefs::SetInt(DataParam::TOTALCOIN, coins);
    dv::Prefs::SetInt(DataParam::CURRENTLEVELCASTLE, step);
    // Builds one entry per piece in index order, such as [{"unlock":true},{"unlock":false}, and so
    // on, so a piece's place in the list is its identity.
    std::string list = "[";
    for (int i = 0; i < kPieces; ++i)
      list += std::string(i ? "," : "") + "{\"unlock\":" + (built.count(i) ? "true" : "false") + "}";
    dv::Prefs::SetString(DataParam::SAVECASTLE, list + "]");
    MenuController::openCastle = openAtStart;
    // Has to follow the writes above: the menu takes its balance, step and pieces from the store
    // as it loads.
    Load();
    castle = menu ? menu->castlePanel.Get() : nullptr;
  }
  // These two are statics and outlive the menu, so they are put back to zero to keep one test's
  // progress out of the next.
  ~CastleMenu() {
    DataParam::currentLevelCastle = 0;
    Utils::currentCoin = 0;
  }
  std::vector<SaveCastle>& pieces() { return DataController::instance->saveCastle; }
  // Reads which piece images are switched on, not what is saved, so a piece that is paid for but
  // not yet raised is missing from the set.
  std::set<int> Shown() {
    std::set<int> shown;
    for (size_t i = 0; i < castle->castle.size(); ++i)
      if (castle->castle[i]->object().activeSelf()) shown.insert(static_cast<int>(i));
    return shown;
  }
  bool Active(const dv::SceneObject* o) const { return o && o->activeSelf(); }
  bool Drawing() { return Active(&castle->AnimPanel->object()); }
  // Opens the popup, presses build and lets the draw play to its result card.
  void BuildToResult() {
    if (!castle->object().activeSelf()) ASSERT_TRUE(Click("BtnCastle"));
    ASSERT_TRUE(Click("btnBuy"));
    Seconds(2.3);
    ASSERT_TRUE(castle->btnCloseAnimPanel->activeSelf());
  }
  // Through the hammering and the smoke, back to idle.
  void FinishBuild() {
    ASSERT_TRUE(Click("btnCloseAnimPanel"));
    // About 3.1 seconds cover the hammering and 1.3 the smoke; if either animation is made longer,
    // this wait has to grow with it.
    Seconds(3.1 + 1.3);
  }
};

// The object must carry a RectLayout, as the pointer is used unchecked. Taking the centre of the
// rect makes the result independent of the pivot.
dv::Vector2 ScreenCentre(const dv::SceneObject& o) {
  const auto* layout = o.GetComponent<dv::RectLayout>();
  return layout->world().Apply(layout->rect().center());
}

TEST(CastlePanelTest, FirstBuildDrawsPiece10ChargesTheFirstPriceAtTheDrawsEndAndPlaysThroughItsStates) {
  CastleMenu m(1000, 0, {});
  ASSERT_NE(m.castle, nullptr);
  CastlePanel& c = m.panel();
  ASSERT_EQ(c.prices.size(), static_cast<size_t>(kPieces));
  ASSERT_TRUE(m.Click("BtnCastle"));
  EXPECT_TRUE(c.object().activeSelf());
  EXPECT_EQ(c.priceText->text, std::to_string(c.prices[0]));
  EXPECT_EQ(c.coinText->text, "1000");
  EXPECT_EQ(m.Shown(), std::set<int>{});

  // Drawing: no coins taken yet, both buttons hidden, an early end event records nothing.
  ASSERT_TRUE(m.Click("btnBuy"));
  EXPECT_TRUE(m.Drawing());
  // The very first build is not random: it always draws the same fixed piece.
  EXPECT_EQ(c.drawnPiece(), CastlePanel::kFirstPiece);
  EXPECT_FALSE(c.btnBuy->activeSelf());
  EXPECT_FALSE(c.btnClose->activeSelf());
  EXPECT_EQ(Utils::currentCoin, 1000);
  // Calls the handler for the end of the draw by hand while the draw is still running, to show
  // that the coins are taken only when it has really finished.
  c.EventDisableAnim();
  EXPECT_EQ(Utils::currentCoin, 1000);
  EXPECT_FALSE(m.pieces()[CastlePanel::kFirstPiece].unlock);

  // Result: the tenth flip lands on the drawn piece; charged and stored at once.
  m.Seconds(2.3);
  // The flip counter is back at zero after the last flip, ready for the next draw.
  EXPECT_EQ(c.countChangeImg, 0);
  EXPECT_EQ(c.displayImg->sprite.path(), c.castle[CastlePanel::kFirstPiece]->sprite.path());
  EXPECT_TRUE(c.btnCloseAnimPanel->activeSelf());
  EXPECT_TRUE(c.effectTake->activeSelf());
  EXPECT_FALSE(c.AnimPanel->enabled());
  EXPECT_EQ(Utils::currentCoin, 1000 - c.prices[0]);
  EXPECT_EQ(DataParam::currentLevelCastle, 1);
  // The price shown is already that of the next step, since the step went from 0 to 1 with the
  // payment.
  EXPECT_EQ(c.priceText->text, std::to_string(c.prices[1]));
  // The store is read as well as the statics, because progress must survive the app being closed
  // while the card or the builder is still showing.
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN), 1000 - c.prices[0]);
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::CURRENTLEVELCASTLE), 1);
  EXPECT_TRUE(m.pieces()[CastlePanel::kFirstPiece].unlock);
  EXPECT_FALSE(c.castle[CastlePanel::kFirstPiece]->object().activeSelf());  // the builder puts it up

  // Hammering: the builder is out, a strike raises dust, and neither build nor close is taken.
  ASSERT_TRUE(m.Click("btnCloseAnimPanel"));
  EXPECT_FALSE(m.Drawing());
  EXPECT_TRUE(c.sk->object().activeSelf());
  m.Seconds(0.4);
  EXPECT_TRUE(c.effectsmokebua->activeSelf());
  // Both calls go straight to the methods, past the hidden buttons, so it is the popup's own state
  // that has to refuse them.
  c.CloseMe();
  c.BtnFindObj();
  EXPECT_TRUE(c.object().activeSelf());
  EXPECT_FALSE(m.Drawing());

  // Settling: the piece stands, smoke over it, the buttons are back but close still waits.
  m.Seconds(2.8);
  EXPECT_FALSE(c.sk->object().activeSelf());
  EXPECT_FALSE(c.effectsmokebua->activeSelf());
  ASSERT_TRUE(c.effectsmokehouse->activeSelf());
  EXPECT_EQ(m.Shown(), std::set<int>{CastlePanel::kFirstPiece});
  EXPECT_TRUE(c.btnBuy->activeSelf());
  EXPECT_TRUE(c.btnClose->activeSelf());
  // The smoke was only just placed, and a frame lets the layout catch up before positions are
  // compared.
  m.Frames(1);
  dv::Vector2 smoke = c.effectsmokehouse->GetComponent<dv::RectLayout>()->world().Apply({0, 0});
  dv::Vector2 piece = ScreenCentre(c.castle[CastlePanel::kFirstPiece]->object());
  EXPECT_NEAR(smoke.x, piece.x, 1);
  EXPECT_NEAR(smoke.y, piece.y, 1);
  // The click itself succeeds, since the button is there to be pressed, but the popup stays open
  // while the smoke is up.
  ASSERT_TRUE(m.Click("btnClose"));
  EXPECT_TRUE(c.object().activeSelf());

  // Idle: the smoke has switched itself off, and close now closes.
  m.Seconds(1.3);
  EXPECT_FALSE(c.effectsmokehouse->activeSelf());
  ASSERT_TRUE(m.Click("btnClose"));
  EXPECT_FALSE(c.object().activeSelf());
}

TEST(CastlePanelTest, TooFewCoinsBringsTheCoinOfferAboveThePopupAndChangesNothing) {
  // One coin short of the first price of 200, the closest balance that must still be turned down.
  CastleMenu m(199, 0, {});
  ASSERT_NE(m.castle, nullptr);
  ASSERT_EQ(m.castle->prices[0], 200);
  ASSERT_TRUE(m.Click("BtnCastle"));
  ASSERT_TRUE(m.Click("btnBuy"));
  dv::SceneObject* offer = m.menu->RewardPanel.Get();
  EXPECT_TRUE(offer->activeSelf());
  // Later children are drawn over earlier ones, so being last among its siblings puts the offer on
  // top.
  EXPECT_EQ(offer->parent()->children().back().get(), offer);  // drawn over the castle
  EXPECT_FALSE(m.Drawing());
  EXPECT_FALSE(m.castle->pieceDrawn());
  EXPECT_TRUE(m.castle->btnBuy->activeSelf());
  EXPECT_TRUE(m.castle->btnClose->activeSelf());
  EXPECT_EQ(Utils::currentCoin, 199);
  EXPECT_EQ(DataParam::currentLevelCastle, 0);
  ASSERT_TRUE(m.Click("BtnClose"));  // the offer's own OK
  EXPECT_FALSE(offer->activeSelf());
}

TEST(CastlePanelTest, LaterDrawsNeverRepeatAPieceAndTheLastBuildLeavesNothingToBuild) {
  // Four pieces left: every draw is one of them, each at the next price, and the 27th
  // build keeps the step and the shown price at the last one.
  std::set<int> built;
  // Leaves out 2, 11, 19 and 26, so 23 pieces stand and the step is 23. The fixed first piece is
  // already among them, so these draws have to choose from what is left.
  for (int i = 0; i < kPieces; ++i)
    if (i != 2 && i != 11 && i != 19 && i != 26) built.insert(i);
  CastleMenu m(100000, kPieces - 4, built);
  ASSERT_NE(m.castle, nullptr);
  CastlePanel& c = m.panel();
  EXPECT_EQ(m.Shown(), built);
  int coins = 100000;
  for (int step = kPieces - 4; step < kPieces; ++step) {
    SCOPED_TRACE(step);
    ASSERT_NO_FATAL_FAILURE(m.BuildToResult());
    // Must be checked before the piece is added to the set three lines on; afterwards it would
    // always be found there.
    EXPECT_EQ(built.count(c.drawnPiece()), 0u);
    coins -= c.prices[static_cast<size_t>(step)];
    EXPECT_EQ(Utils::currentCoin, coins);
    built.insert(c.drawnPiece());
    ASSERT_NO_FATAL_FAILURE(m.FinishBuild());
    EXPECT_EQ(m.Shown(), built);
  }
  EXPECT_EQ(c.UnbuiltPieces(), 0);
  // The step stops at 26, the last index of the price list, and does not become 27, so looking up
  // the price by step stays in range. It therefore cannot tell 26 built pieces from 27, which is
  // why the count of unbuilt pieces is checked too.
  EXPECT_EQ(DataParam::currentLevelCastle, kPieces - 1);
  EXPECT_EQ(c.priceText->text, std::to_string(c.prices.back()));
  EXPECT_FALSE(c.btnBuy->activeSelf());
  EXPECT_TRUE(c.completeLabel->activeSelf());
  EXPECT_TRUE(c.btnClose->activeSelf());

  // A full castle starts no draw, however the build is reached, and keeps its button hidden.
  c.BtnFindObj();
  m.Frames(2);
  EXPECT_FALSE(m.Drawing());
  EXPECT_FALSE(c.pieceDrawn());
  EXPECT_EQ(Utils::currentCoin, coins);
  EXPECT_FALSE(c.btnBuy->activeSelf());
  EXPECT_FALSE(m.menu->msgAlert->activeSelf());  // no badge for a finished castle
  // Closing and opening again runs the popup's setup once more, which must not bring the build
  // button back.
  ASSERT_TRUE(m.Click("btnClose"));
  ASSERT_TRUE(m.Click("BtnCastle"));
  EXPECT_FALSE(c.btnBuy->activeSelf());
  EXPECT_TRUE(c.completeLabel->activeSelf());
}

TEST(CastlePanelTest, AMenuStartShowsExactlyTheBuiltPiecesAndOpensWhenThePlaySceneAsked) {
  // With no coins at all the popup still opens on request; step 2 matches the two built pieces and
  // selects the third price.
  CastleMenu m(0, 2, {3, 10}, true);
  ASSERT_NE(m.castle, nullptr);
  EXPECT_TRUE(m.castle->object().activeSelf());
  EXPECT_FALSE(MenuController::openCastle);
  EXPECT_EQ(m.Shown(), (std::set<int>{3, 10}));
  EXPECT_EQ(m.castle->priceText->text, std::to_string(m.castle->prices[2]));
  EXPECT_EQ(m.castle->progressText->text, "2 / 27 BUILT");
}

TEST(CastlePanelTest, OnlyTheHammerStrikeRaisesDust) {
  CastleMenu m(0, 0, {});
  ASSERT_NE(m.castle, nullptr);
  ASSERT_TRUE(m.Click("BtnCastle"));
  dv::TrackEntry* entry = m.castle->sk->state().GetCurrent(0);
  // The entry is dereferenced below, so the builder must already have an animation on track 0 once
  // the popup is open.
  ASSERT_NE(entry, nullptr);
  dv::EventKey other;
  // Both events are sent with the same track entry, so their name is the only thing that differs.
  other.name = "step";
  m.castle->Event(*entry, other);
  EXPECT_FALSE(m.castle->effectsmokebua->activeSelf());
  dv::EventKey strike;
  strike.name = CastlePanel::kHammerEvent;
  m.castle->Event(*entry, strike);
  EXPECT_TRUE(m.castle->effectsmokebua->activeSelf());
}

TEST(CastlePanelTest, AShortPriceListBuildsNothingAndSaysSoOnce) {
  CastleMenu m(100000, 0, {});
  ASSERT_NE(m.castle, nullptr);
  // Emptied before the popup opens, with plenty of coins in hand, so the missing price is the only
  // reason not to build.
  m.castle->prices.clear();
  dv::test::LogCapture log;
  ASSERT_TRUE(m.Click("BtnCastle"));
  ASSERT_TRUE(m.Click("btnBuy"));
  ASSERT_TRUE(m.Click("btnBuy"));
  EXPECT_FALSE(m.Drawing());
  EXPECT_EQ(Utils::currentCoin, 100000);
  // Two presses, one warning: repeated tries must not fill the log.
  EXPECT_EQ(log.Count(dv::LogType::Warning), 1);
  EXPECT_TRUE(log.Contains(dv::LogType::Warning, "no price for castle step 0"));
}

// The shipped popup passes author verify; each authoring fault is named on its own line.
TEST(CastleContentCheckTest, ReportsEachAuthoringFaultOfThePopup) {
  dv::Engine engine{dv::EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  const auto& roots = engine.templates().LoadFile("scenes/MainMenu.json");
  std::vector<CastlePanel*> panels;
  for (const auto& root : roots) root->GetComponentsInChildren(panels, true);
  ASSERT_EQ(panels.size(), 1u);
  {
    // The untouched popup has to pass first; otherwise a failure further down could not be put
    // down to the fault just introduced.
    std::ostringstream err;
    EXPECT_TRUE(dv::CastleContentCheck("MainMenu", err).Check(roots)) << err.str();
  }
  CastlePanel& c = *panels.front();
  struct Case {
    const char* fault;
    void (*spoil)(CastlePanel&);
  };
  // Each fault pairs a piece of the expected message with a function that causes it. Setting price
  // 5 to 100 breaks the rising order because the list already starts at 200, and removing one of
  // the 27 prices or images leaves the 26 that the message reports.
  const Case cases[] = {
      {"the price list has 26 steps", [](CastlePanel& p) { p.prices.pop_back(); }},
      {"price 5 (100) does not rise", [](CastlePanel& p) { p.prices[5] = 100; }},
      {"the castle has 26 piece images", [](CastlePanel& p) { p.castle.pop_back(); }},
      {"piece 4 repeats an image", [](CastlePanel& p) { p.castle[4] = p.castle[3]; }},
      {"never gathered", [](CastlePanel& p) { p.load = false; }},
      {"the draw animation has no clip", [](CastlePanel& p) { p.AnimPanel = nullptr; }},
      {"carries no \"Bua dap\" event", [](CastlePanel& p) { p.sk = nullptr; }},
  };
  // These are copies, taken while the popup is still whole. The checker reads the same object that
  // the faults are written to, so everything a fault may touch has to be saved here and put back
  // after each case, or the next case would report the previous fault too.
  const std::vector<int> prices = c.prices;
  const auto pieces = c.castle;
  const auto draw = c.AnimPanel;
  const auto builder = c.sk;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fault);
    k.spoil(c);
    std::ostringstream err;
    EXPECT_FALSE(dv::CastleContentCheck("MainMenu", err).Check(roots));
    EXPECT_NE(err.str().find(k.fault), std::string::npos) << err.str();
    c.prices = prices;
    c.castle = pieces;
    c.load = true;
    c.AnimPanel = draw;
    c.sk = builder;
  }
}

}  // namespace
