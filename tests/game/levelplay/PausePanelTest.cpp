#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/PausePanel.h"
#include "persistence/PersistenceFixture.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/prefs/TempFolder.h"
#include "platform/ui/ImageWidget.h"

namespace {

// A routine of the level that counts its waits.
struct Ticker : dv::Component {
  int ticks = 0;
  void OnStart() override { StartRoutine(Tick()); }
  dv::Routine Tick() {
    for (;;) {
      co_await dv::Wait(0.1);
      ++ticks;
    }
  }
};

// A play screen in code: the level's controller with its outcome panel, the pause
// panel with its overlay, a falling body and a routine.
struct PlayScreen {
  dv::test::TestEngine t;
  dv::InputSystem& input = t.engine.Extension<dv::InputSystem>();
  GameManager* game = nullptr;
  dv::Ref<PausePanel> pause;  // gone once the key leaves the scene
  dv::SceneObject *outcome = nullptr, *overlay = nullptr;
  dv::RigidBody* body = nullptr;
  Ticker* ticker = nullptr;

  explicit PlayScreen(GameManager::GAMESTATE state = GameManager::GAMESTATE::PLAYING) {
    dv::SceneObject* g = t.engine.CreateObject("GameManager");
    game = g->AddComponent<GameManager>();
    game->isTest = true;
    game->gameState = state;
    outcome = t.engine.CreateObject("PanelWin", g);
    game->gPanelWin = outcome->AddComponent<dv::ImageWidget>();
    outcome->SetActive(false);
    overlay = t.engine.CreateObject("PauseOverlay");
    overlay->SetActive(false);
    pause = t.engine.CreateObject("PausePanel")->AddComponent<PausePanel>();
    pause->panel = overlay;
    dv::SceneObject* rock = dv::test::MakeObject(t.engine, "Rock", {0, 10});
    body = dv::test::AddBody(rock, dv::RigidBodyType::Dynamic);
    dv::test::AddCircle(rock, 0.5f);
    ticker = t.engine.CreateObject("Ticker")->AddComponent<Ticker>();
    t.Frames(30);
  }
  void Back() {
    input.PushKeyDown(dv::Key::Escape);
    t.Frames(1);
    input.PushKeyUp(dv::Key::Escape);
    t.Frames(1);
  }
  float timeScale() { return t.engine.clock().timeScale(); }
};

using PausePanelTest = dv::test::PersistenceFixture;

TEST_F(PausePanelTest, EscapeStopsTheLevelAndEscapeAgainGoesOnWhereItWas) {
  PlayScreen s;
  s.Back();
  ASSERT_TRUE(s.pause->paused());
  EXPECT_TRUE(s.overlay->activeSelf());
  EXPECT_EQ(s.timeScale(), 0);
  const float y = s.body->object().transform().position().y;
  const dv::Vector2 velocity = s.body->velocity();
  const int ticks = s.ticker->ticks;
  const double time = s.t.engine.clock().time();
  s.t.Frames(90);
  EXPECT_EQ(s.body->object().transform().position().y, y);
  EXPECT_EQ(s.ticker->ticks, ticks);
  EXPECT_EQ(s.t.engine.clock().time(), time);
  s.Back();
  EXPECT_FALSE(s.pause->paused());
  EXPECT_FALSE(s.overlay->activeSelf());
  EXPECT_EQ(s.timeScale(), 1);
  // The body falls on from the speed it had, the routine from the count it had.
  EXPECT_LT(s.body->velocity().y, velocity.y);
  EXPECT_GT(s.body->velocity().y, velocity.y - 0.5f);
  EXPECT_LT(s.body->object().transform().position().y, y);
  s.t.Frames(12);
  EXPECT_EQ(s.ticker->ticks, ticks + 2);
}

TEST_F(PausePanelTest, TheKeyPausesWhileTheLevelIsPlayedAndLeavesFromTheOutcomePanel) {
  using S = GameManager::GAMESTATE;
  struct Case {
    S state;
    bool panelShown;
    bool pauses;
    const char* scene;  // loaded by the key, or empty
  };
  for (const Case& c : {Case{S::BEGIN, false, true, ""}, Case{S::PLAYING, false, true, ""},
                        // between the outcome and its panel the key does nothing
                        Case{S::WIN, false, false, ""}, Case{S::LOSE, false, false, ""},
                        Case{S::WIN, true, false, "MainMenu"}, Case{S::LOSE, true, false, "MainMenu"}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.panelShown ? " with the panel" : ""));
    PlayScreen s(c.state);
    s.outcome->SetActive(c.panelShown);
    s.Back();
    EXPECT_EQ(s.pause && s.pause->paused(), c.pauses);
    EXPECT_EQ(s.timeScale(), c.pauses ? 0 : 1);
    EXPECT_EQ(s.t.engine.scenes().activeScene(), c.scene);
  }
}

TEST_F(PausePanelTest, HoweverTheSceneIsLeftFromThePauseTimeRunsAgain) {
  struct Case {
    const char* how;
    void (*leave)(PlayScreen&);
    const char* scene;
  };
  for (const Case& c : {Case{"Replay", [](PlayScreen& s) { s.pause->Replay(); }, "MainGame"},
                        Case{"Menu", [](PlayScreen& s) { s.pause->Menu(); }, "MainMenu"},
                        Case{"another load", [](PlayScreen&) { dv::SceneManager::Load("MainMenu"); }, "MainMenu"}}) {
    SCOPED_TRACE(c.how);
    PlayScreen s;
    s.Back();
    ASSERT_EQ(s.timeScale(), 0);
    c.leave(s);
    s.t.Frames(1);
    EXPECT_EQ(s.t.engine.scenes().activeScene(), c.scene);
    EXPECT_EQ(s.timeScale(), 1);
    const double time = s.t.engine.clock().time();
    s.t.Frames(1);
    EXPECT_GT(s.t.engine.clock().time(), time);
  }
}

TEST_F(PausePanelTest, RReplaysTheLevelWhetherPlayedPausedOrOnItsOutcomePanel) {
  struct Case {
    const char* when;
    bool paused, panelShown;
  };
  for (const Case& c : {Case{"played", false, false}, Case{"paused", true, false}, Case{"outcome", false, true}}) {
    SCOPED_TRACE(c.when);
    PlayScreen s;
    if (c.paused) s.Back();
    s.outcome->SetActive(c.panelShown);
    s.input.PushKeyDown(dv::Key::R);
    s.t.Frames(2);
    EXPECT_EQ(s.t.engine.scenes().activeScene(), "MainGame");
    EXPECT_EQ(s.timeScale(), 1);
  }
}

// The shipped play scene, played headless: the overlay on screen, the level's
// touches held while it shows, and the ad's hold on the key over the outcome panel.
struct SimRun {
  nlohmann::json report;
  static SimRun Sim(const std::string& script, double seconds, std::vector<std::string> more = {}) {
    static dv::test::TempFolder folder;
    static int runs = 0;
    std::string name = std::to_string(runs++);
    std::string scriptFile = folder / ("script_" + name + ".json");
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {"sim", "--level", "1", "--seconds", std::to_string(seconds),
                                     "--script", scriptFile, "--data-dir", folder / ("data_" + name)};
    // "@" in an argument stands for a picture file in the run's folder.
    for (std::string& m : more) {
      if (size_t at = m.find('@'); at != std::string::npos) m.replace(at, 1, folder / ("shot_" + name + ".png"));
      args.push_back(m);
    }
    std::ostringstream out, err;
    int status = dv::RunCommandLine(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return {nlohmann::json::parse(out.str())};
  }
  // Times of the events of this type (and name, when given).
  std::vector<double> Times(const std::string& type, const std::string& name = "") const {
    std::vector<double> times;
    for (const auto& e : report["events"])
      if (e["type"] == type && (name.empty() || e.value("name", "") == name)) times.push_back(e["t"]);
    return times;
  }
};

TEST(PausePanelSimTest, TouchesWaitForResumeAndTheLevelGoesOnToItsWin) {
  // Paused at 1.5 s of play for a second: a tap on the pin under the card does
  // nothing, a screenshot of the pause is taken, then Resume and the pull win the level.
  SimRun r = SimRun::Sim(R"([ { "t": 1.5, "key": "Escape" }, { "t": 1.7, "tap": [-3.5, -1.97] },
                              { "t": 2.5, "click": "BtnResume" }, { "t": 3.0, "pull": "Pin_Gems" } ])",
                         9, {"--screenshot", "2.0:@"});
  // Only the pull started the pin: 3.0 s into the run, less the pause (from 1.5 s to the
  // release of the click at 2.517 s).
  std::vector<double> started = r.Times("pin_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NEAR(started[0], 3.0 - 1.017, 1e-3);
  EXPECT_EQ(r.report["outcome"], "win");
  EXPECT_NEAR(r.report["seconds"].get<double>(), 9.0 - 1.017, 1e-3);
  bool shot = false;
  for (const auto& line : r.report["log"]) shot = shot || line["text"].get<std::string>().find("screenshot") == 0;
  EXPECT_TRUE(shot);
}

TEST(PausePanelSimTest, AnAdOverTheOutcomePanelTakesTheKeyThatWouldLeave) {
  // The win panel shows at 5.1 s with an interstitial over it: the first Escape closes
  // the ad, only the second reaches the panel.
  SimRun r = SimRun::Sim(R"([ { "t": 1.6, "pull": "Pin_Gems" }, { "t": 7.0, "key": "Escape" },
                              { "t": 8.0, "key": "Escape" } ])",
                         9);
  EXPECT_EQ(r.Times("panel").size(), 1u);
  EXPECT_EQ(r.Times("scene_loaded", "MainMenu"), (std::vector<double>{8.017}));
}

}  // namespace
