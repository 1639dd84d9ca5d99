/*
 * The tests run the developer console inside a real engine built on the source assets, and check
 * its text, its panel and what it forwards to the platform log. ShippedConsole sets the debug
 * flag, places the console and runs one frame; tests then call the static DConsole functions or
 * press keys and step further frames. The debug flag, the prefs and the game's progress values are
 * static state shared between tests, so whatever changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "ads/Config.h"
#include "app/DeveloperTools.h"
#include "devtools/DConsole.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "persistence/Utils.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/SliderWidget.h"
#include "platform/ui/TextWidget.h"

namespace {

using dv::test::LogCapture;

// The shipped console placed as `--debug` places it, over no scene.
struct ShippedConsole {
  dv::Engine engine{dv::EngineOptions{DROVANEL_SOURCE_ASSETS, 1}};
  DConsole* console = nullptr;

  explicit ShippedConsole(bool debug = true) {
    // The flag must be set before Place, which puts no console in the scene when it is false.
    Config::isDebug = debug;
    EXPECT_EQ(dv::DeveloperTools::Place(engine), "");
    // This frame counts towards the engine's frame count, so tests that check the count must
    // include it.
    Frames(1);
    console = DConsole::Existing();
  }
  // Restores the static flag, so a test that passed false does not leave later ones without a
  // console.
  ~ShippedConsole() { Config::isDebug = true; }
  void Frames(int n, double seconds = dv::test::kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(seconds);
  }
  // Key down and key up each get their own frame, so pressing the same key twice in a row
  // registers as two separate presses.
  void Press(dv::Key key) {
    engine.Extension<dv::InputSystem>().PushKeyDown(key);
    Frames(1);
    engine.Extension<dv::InputSystem>().PushKeyUp(key);
    Frames(1);
  }
  // Both accessors dereference console, so they may be used only when the fixture was built with
  // debug on.
  const std::string& text() const { return console->console()->text; }
  bool shown() const { return console->_panel->activeSelf(); }
};

struct StepCounter : dv::Component {
  int steps = 0;
  void OnFixedStep() override { ++steps; }
};

struct Thrower : dv::Component {
  void OnUpdate() override { throw std::runtime_error("the wheel came off"); }
};

TEST(DConsoleTest, EachCallWritesItsLineOpensThePanelAsItSaysAndReachesThePlatformLog) {
  // The panel text and the forwarded text are kept apart because they can differ: LogErrorFormat
  // with 12 shows "lost {0} coins" in the panel but forwards "lost 12 coins".
  struct Case {
    const char* name;
    void (*call)();
    std::string line;
    bool opens;
    dv::LogType type;
    std::string forwarded;
  };
  const Case cases[] = {
      {"Log", [] { DConsole::Log("hello"); }, "hello\n", false, dv::LogType::Info, "hello"},
      {"LogFormat", [] { DConsole::LogFormat("{0} of {1}", 3, "7"); }, "3 of 7\n", false, dv::LogType::Info,
       "3 of 7"},
      {"LogError", [] { DConsole::LogError("bad"); }, "<color=#ff0000>bad</color>\n", true, dv::LogType::Error,
       "bad"},
      {"LogErrorFormat", [] { DConsole::LogErrorFormat("lost {0} coins", 12); },
       "<color=#ff0000>lost {0} coins</color>\n", true, dv::LogType::Error, "lost 12 coins"},
      {"LogException", [] { DConsole::LogException(std::runtime_error("broken")); },
       "<color=#ff0000>broken</color>\n", true, dv::LogType::Exception, "broken"},
      {"LogWarning", [] { DConsole::LogWarning("careful"); }, "<color=orange>careful</color>\n", true,
       dv::LogType::Warning, "careful"},
      {"LogWarningFormat", [] { DConsole::LogWarningFormat("{0} left", 0.5f); },
       "<color=orange>{0} left</color>\n", true, dv::LogType::Warning, "0.5 left"},
  };
  for (const Case& c : cases) {
    // A new console for each case starts with a hidden panel, so one opened by an earlier error
    // cannot satisfy the next case.
    ShippedConsole s;
    ASSERT_NE(s.console, nullptr);
    EXPECT_EQ(s.text(), "DConsole Initialized!\n") << c.name;
    EXPECT_FALSE(s.shown()) << c.name;
    // Capture starts after the console is up, so startup messages stay out of the count of exactly
    // one line.
    LogCapture log;
    c.call();
    EXPECT_EQ(s.text(), "DConsole Initialized!\n" + c.line) << c.name;
    EXPECT_EQ(s.shown(), c.opens) << c.name;
    EXPECT_EQ(s.console->_isShow, c.opens) << c.name;
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_EQ(log.lines[0].first, c.type) << c.name;
    EXPECT_EQ(log.lines[0].second, c.forwarded) << c.name;
  }
}

TEST(DConsoleTest, AnExceptionInAComponentShowsOnceInRedWithWhereItCameFromAndTheGameGoesOn) {
  ShippedConsole s;
  dv::SceneObject* broken = s.engine.CreateObject("Crane");
  broken->AddComponent<Thrower>();
  // Clearing removes the greeting line, so the prefix check below can expect the exception at the
  // very start of the text.
  s.console->ClearConsole();
  s.Frames(1);
  // The message, then where it came from: the object, the component, the hook.
  EXPECT_EQ(s.text().rfind("<color=#ff0000>the wheel came off\nCrane (", 0), 0u) << s.text();
  EXPECT_TRUE(s.text().ends_with("Thrower).OnUpdate</color>\n")) << s.text();
  EXPECT_TRUE(s.shown());
  // Every frame throws again, and every frame is told; the frames go on.
  s.Frames(2);
  // One frame from the fixture, one after the clear and two more make 4. Thrower was present for
  // the last three, hence three lines below.
  EXPECT_EQ(s.engine.clock().frameCount(), 4u);
  size_t lines = 0;
  for (size_t at = s.text().find("wheel"); at != std::string::npos; at = s.text().find("wheel", at + 1)) ++lines;
  EXPECT_EQ(lines, 3u);
}

TEST(DConsoleTest, TheToggleKeyHidesAndShowsThePanelAndEscapeIsLeftToTheGame) {
  ShippedConsole s;
  EXPECT_EQ(s.console->_openByKey, dv::Key::BackQuote);
  s.Press(dv::Key::Escape);
  EXPECT_FALSE(s.shown());
  s.Press(dv::Key::BackQuote);
  EXPECT_TRUE(s.shown());
  s.Press(dv::Key::BackQuote);
  EXPECT_FALSE(s.shown());
  s.Press(dv::Key::BackQuote);
  EXPECT_TRUE(s.shown());
}

TEST(DConsoleTest, TheSliderStepsTheTimeScaleByTenthsTiesToEvenAndNeverStopsTheGame) {
  ShippedConsole s;
  // The value is rounded to whole tenths: 0.25 is 2.5 tenths and ties down to 2, while 0.75 is 7.5
  // and ties up to 8. 0.04 would round to 0, which would freeze the game, so it is raised to 0.1.
  const std::pair<float, float> examples[] = {{0.04f, 0.1f}, {0.25f, 0.2f}, {0.37f, 0.4f}, {0.75f, 0.8f}, {1, 1}};
  for (auto [value, scale] : examples) {
    s.console->_sliderTimeScale->SetValue(value);
    EXPECT_FLOAT_EQ(s.engine.clock().timeScale(), scale) << value;
    EXPECT_EQ(s.console->_textTimeScale->text, dv::TextOf(scale)) << value;
  }
  // At 0.5 a 0.04 s frame holds one fixed step of 0.02 s instead of two.
  StepCounter* counter = s.engine.CreateObject("Counter")->AddComponent<StepCounter>();
  s.console->ChangeTimeScale(0.5f);
  // One frame runs before the count is read, so the counter's first frame is not part of the
  // measurement.
  s.Frames(1, 0.04);
  int before = counter->steps;
  s.Frames(10, 0.04);
  EXPECT_EQ(counter->steps - before, 10);
  s.console->ChangeTimeScale(1);
  before = counter->steps;
  s.Frames(10, 0.04);
  EXPECT_EQ(counter->steps - before, 20);
}

TEST(DConsoleTest, ErasingTheSaveLeavesAStoreThatLoadsAsAFreshInstallEvenAfterTheQuitSave) {
  dv::Prefs::DeleteAll();
  ShippedConsole s;
  DataController* data = s.engine.CreateObject("DataController")->AddComponent<DataController>();
  Utils::currentCoin = 4321;
  Utils::LEVEL_INDEX = 9;
  DataParam::currentHero = 0;
  DataController::SaveProgress();
  // Sound is switched off directly in the store, so finding it on after the reload can only come
  // from the default.
  dv::Prefs::SetInt(Utils::KEY_SOUND, 0);
  // Without proof that the coins reached the store, the zeros checked later would mean nothing.
  ASSERT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, -1), 4321);

  s.console->_buttonClearPrefs->onClick.Invoke();
  EXPECT_FALSE(dv::Prefs::HasKey(Utils::KEY_SOUND));
  EXPECT_EQ(Utils::currentCoin, 0);
  EXPECT_EQ(Utils::LEVEL_INDEX, 0);
  // Quitting saves what memory holds: the defaults, not the old coins.
  s.engine.NotifyAppPause(true);
  // The fallback is 0, so this passes whether the pause wrote a zero or left the key absent; only
  // the old 4321 would fail it.
  EXPECT_EQ(dv::Prefs::GetInt(DataParam::TOTALCOIN, 0), 0);
  EXPECT_EQ(dv::Prefs::GetInt(Utils::LEVEL_KEY, 0), 0);
  Utils::LoadGameData();
  data->LoadData();
  EXPECT_EQ(Utils::currentCoin, 0);
  EXPECT_TRUE(Utils::isSoundOn);
  dv::Prefs::DeleteAll();
}

TEST(DConsoleTest, WithDebugOffThereIsNoConsoleAndEveryCallDoesNothing) {
  ShippedConsole s(false);
  EXPECT_EQ(s.console, nullptr);
  EXPECT_EQ(s.engine.FindComponent<DConsole>(true), nullptr);
  LogCapture log;
  DConsole::Log("a");
  DConsole::LogWarningFormat("{0}", 1);
  DConsole::LogException(std::runtime_error("b"));
  // The toggle key still runs through two frames here, showing that input without a console raises
  // no log line either.
  s.Press(dv::Key::BackQuote);
  EXPECT_TRUE(log.lines.empty());
}

TEST(DConsoleTest, ASecondConsoleRemovesItselfAndTheFirstKeepsItsLog) {
  ShippedConsole s;
  DConsole::Log("kept");
  EXPECT_EQ(dv::DeveloperTools::Place(s.engine), "");
  // The extra frame gives the second console time to remove itself. A single greeting in the text
  // then shows that it wrote nothing to the first one's log.
  s.Frames(1);
  EXPECT_EQ(DConsole::Existing(), s.console);
  EXPECT_EQ(s.text(), "DConsole Initialized!\nkept\n");
}

}  // namespace
