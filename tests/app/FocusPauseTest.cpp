/*
 * Feeds hand-built window event batches to dv::FocusPause and checks what Update returns: true
 * while the player is away, false once he is back. A listener component in the same engine writes
 * down the pause and focus callbacks, so a single list shows their order and that an update
 * without events adds none.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/FocusPause.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/prefs/Prefs.h"

namespace {

using Events = dv::SdlWindowBackend::Events;

struct Listener : dv::Component {
  std::vector<std::string> heard;
  void OnAppPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnAppFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

TEST(FocusPauseTest, LeavingTheWindowSavesTheCoinsEarnedBeforeAndComingBackResumes) {
  dv::Prefs::DeleteAll();
  dv::test::TestEngine t;
  t.engine.CreateObject("DataController")->AddComponent<DataController>();
  Listener* listener = t.engine.CreateObject("Listener")->AddComponent<Listener>();
  dv::FocusPause focus(t.engine);
  t.Frames(1);
  Utils::currentCoin = 777;  // earned, not saved yet
  // The stored value has to be 0 at this point, or the 777 read later would not prove that losing
  // the focus did the saving.
  ASSERT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), 0);

  Events lost;
  lost.focusLost = true;
  EXPECT_TRUE(focus.Update(lost));
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), 777);
  EXPECT_TRUE(focus.Update({}));  // still away until the player is back
  Events gained;
  gained.focusGained = true;
  EXPECT_FALSE(focus.Update(gained));
  // Three updates gave four entries: two for leaving, none for the empty batch, two for coming
  // back in mirrored order.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  dv::Prefs::DeleteAll();
}

TEST(FocusPauseTest, AMinimisedWindowStaysAwayUntilRestoredEvenIfFocusComesFirst) {
  dv::test::TestEngine t;
  dv::FocusPause focus(t.engine);
  Events minimized;
  minimized.minimized = true;
  EXPECT_TRUE(focus.Update(minimized));
  Events gained;
  gained.focusGained = true;
  EXPECT_TRUE(focus.Update(gained));
  Events restored;
  restored.restored = true;
  EXPECT_FALSE(focus.Update(restored));
}

}  // namespace
