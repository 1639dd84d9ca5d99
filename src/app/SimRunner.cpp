/*
 * Plays one headless run from start to end and writes it as a single JSON report. Run checks the
 * script, clock, data folder, scene and level before the first frame, wires scripted input into
 * the engine, then steps fixed-length frames until the time is up, a requested outcome or panel
 * appears, or the game quits. Events come from a SimObserver and a scene listener, log lines from
 * a log listener, and all are moved into the report at the end. The game's static variables are
 * reset before the scene loads, because they outlive a run within one process.
 */
#include "app/SimRunner.h"

#include "app/DataFolder.h"
#include "app/DeveloperTools.h"
#include "app/ObjectLocator.h"
#include "app/SimObserver.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/LevelConfig.h"
#include "persistence/Utils.h"
#include "screens/MenuController.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/ObjectQuery.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenshotSchedule.h"
#include "platform/ui/ScriptedClicks.h"
#include "platform/ui/UiSystem.h"

namespace dv {

namespace {
using Report = nlohmann::ordered_json;

// Times are kept to the millisecond: 1.23456 becomes 1235 and then 1.235.
double Rounded(double t) { return std::round(t * 1000.0) / 1000.0; }

Report Sounds(Engine& engine) {
  Report sounds = Report::array();
  // Without an audio system the report still gets an empty array.
  if (auto* audio = engine.FindExtension<AudioSystem>())
    for (const AudioPlay& p : audio->plays()) {
      Report entry = {{"t", Rounded(p.time)}, {"clip", p.clip}};
      if (p.muted) entry["muted"] = true;
      sounds.push_back(std::move(entry));
    }
  return sounds;
}

// Why the level a --level run starts on cannot be played, or empty. Its template is
// parsed now, once, and the game reuses it.
std::string StartingLevelProblem(Engine& engine) {
  try {
    AssetRef<LevelConfig> config = engine.assets().Load<LevelConfig>(LevelConfig::kPath);
    // Every level the start could choose is parsed, not just one, so the run does not begin if any
    // candidate is faulty.
    for (int index : config->StartCandidates(Utils::RealLevelIndex(), Utils::LEVEL_INDEX))
      engine.templates().LoadTemplate(config->lstAllLevel[index]);
  } catch (const LoadError& e) {
    return e.what();
  }
  return {};
}
}  // namespace

// Returns 2 when the run cannot start, with the reason on err and no report on out; 1 when the
// report was written but a save failed; otherwise 0.
int SimRunner::Run(std::ostream& out, std::ostream& err) {
  SimScript script;
  try {
    if (!options_.script.empty()) script = SimScript::Load(options_.script);
  } catch (const UsageError& e) {
    err << "drovanel: " << OneLine(e.what()) << "\n";
    return 2;
  }

  if (!LocalClock::SetOverride(options_.date, options_.time)) {
    err << "drovanel: --date/--time cannot be used as a local clock\n";
    return 2;
  }
  DataFolder::Opened data = DataFolder::Open(options_);
  // Stricter than a window session, which plays on with a notice if it still has a folder: here
  // any problem ends the run.
  if (!data.problem.empty()) {
    err << "drovanel: " << data.problem << "\n";
    return 2;
  }
  if (!data.store->notice().empty()) err << "drovanel: " << data.store->notice() << "\n";

  Engine engine({assetsRoot_, options_.seed});
  Report events = Report::array();
  Report log = Report::array();
  // Declared after engine and log, which it captures by reference, so it is destroyed before
  // either of them.
  ScopedLogListener logListener([&](LogType type, const std::string& text) {
    log.push_back({{"t", Rounded(engine.clock().time())}, {"type", LogTypeName(type)}, {"text", text}});
  });
  int loadedHandle = engine.scenes().AddLoadedListener([&](const std::string& scene) {
    events.push_back({{"t", Rounded(engine.clock().time())}, {"type", "scene_loaded"}, {"name", scene}});
  });

  engine.Extension<PlatformServices>().Configure(data.folder, options_.offline, true);
  engine.Extension<AdNetwork>().SetFill(AdFillOf(options_.ads));

  if (std::string problem = engine.scenes().Check(options_.scene); !problem.empty()) {
    err << "drovanel: " << OneLine(problem) << "\n";
    return 2;
  }
  // Script steps act through the real input path; tap and swipe points go through the main camera.
  ScriptedInput scripted([&engine](Vector2 world) { return Camera::MainWorldToScreen(engine, world).xy(); });
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::Kind::Tap) scripted.Tap(step.time, step.from);
    if (step.kind == ScriptStep::Kind::Swipe) scripted.Swipe(step.time, step.from, step.to, step.duration);
    if (step.kind == ScriptStep::Kind::Key) scripted.PressKey(step.time, KeyFromName(step.name));
  }
  // Clicks press named buttons through the UI's pointer routing, pulls the centres of named
  // pins; both join before input samples.
  ScriptedClicks& clicks = engine.Extension<ScriptedClicks>();
  for (const ScriptStep& step : script.steps) {
    if (step.kind == ScriptStep::Kind::Click) clicks.Click(step.time, step.name);
    if (step.kind == ScriptStep::Kind::Pull) clicks.Press(step.time, step.name, LocateObjectCentre);
  }
  engine.Extension<InputSystem>().SetScript(&scripted);
  engine.Extension<UiSystem>();
  engine.Extension<RenderSystem>();
  std::vector<ScreenshotSchedule::Shot> shots;
  for (const Screenshot& s : options_.screenshots) shots.push_back({s.time, s.file});
  // With --stats every frame is drawn as the window draws it, so its times are those a
  // player's frames take.
  std::unique_ptr<HeadlessBackend> statsSurface;
  if (options_.stats) {
    engine.CollectStats(true);
    std::string error;
    statsSurface = HeadlessBackend::Create(RenderSystem::kHeadlessWidth, RenderSystem::kHeadlessHeight, error);
    // If no surface could be made, the run goes on and the stats are still collected, only without
    // drawing to it.
    if (statsSurface) {
      statsSurface->SetDrawEveryFrame(true);
      statsSurface->resources().SetRasteriseInBackground(true);
      engine.Extension<RenderSystem>().SetBackend(statsSurface.get());
    }
  }
  ScreenshotSchedule screenshots(engine, std::move(shots));
  if (std::string problem = screenshots.Check(); !problem.empty()) {
    err << "drovanel: " << problem << "\n";
    return 2;
  }
  // As if the player came from the menu: the stored level first, then the progress load.
  if (options_.level) {
    // Levels are counted from 1 on the command line and from 0 in the store: level 5 is stored as
    // 4.
    Prefs::SetInt(Utils::LEVEL_KEY, *options_.level - 1);
    Utils::RealLevelIndex(*options_.level - 1);
  }
  if (!options_.sceneGiven) Utils::LoadGameData();
  // Each run is an app run of its own, even when one process makes several.
  MenuController::Once = MenuController::openAchievement = MenuController::openCastle = false;
  Utils::cantakegiftdaily = false;
  Utils::replayLevelIndex = -1;
  // Cleared so that a run without a level file does not inherit the one an earlier run in this
  // process set.
  GameManager::levelFromFile = Template();
  if (options_.level) {
    // Needs the level set above, since the candidates are chosen from RealLevelIndex and
    // LEVEL_INDEX.
    if (std::string problem = StartingLevelProblem(engine); !problem.empty()) {
      err << "drovanel: " << OneLine(problem) << "\n";
      return 2;
    }
  }
  if (!options_.levelFile.empty()) {
    std::string text, problem;
    if (!FileReader::Read(options_.levelFile, text, problem)) {
      err << "drovanel: " << OneLine("level file " + options_.levelFile + " cannot be read (" + problem + ")") << "\n";
      return 2;
    }
    try {
      const auto& roots = engine.templates().LoadText(options_.levelFile, text);
      // Thrown inside the try so that a file with no root, or with two, ends like one that cannot
      // be parsed: one line on err and status 2.
      if (roots.size() != 1) throw LoadError(options_.levelFile + ": a level file holds one root object");
      // Set before LoadScene, so the level is in place when the scene's objects come to life.
      GameManager::levelFromFile = Template(roots.front().get(), options_.levelFile);
    } catch (const LoadError& e) {
      err << "drovanel: " << OneLine(e.what()) << "\n";
      return 2;
    }
  }
  engine.scenes().LoadScene(options_.scene);
  if (options_.debug)
    if (std::string problem = DeveloperTools::Place(engine); !problem.empty()) Log::Error(problem + "; no console");

  // Part of a frame counts as a whole one, but the small subtraction absorbs division error: a
  // quotient of 90.2 gives 91 frames, while 90.0000000001 gives 90.
  long frames = std::lround(std::ceil(options_.seconds / kFrameSeconds - 1e-6));
  SimObserver observer(events);
  for (long i = 0; i < frames; ++i) {
    // The frame comes first, then the screenshots, then the observer, so the frame that ends the
    // run has already been offered to the screenshot schedule.
    engine.Frame(kFrameSeconds);
    screenshots.AfterFrame();
    observer.AfterFrame(engine);
    // Waits for win or lose only, while "panel" below also stops at the no-video panel. If neither
    // comes, the frame count ends the run.
    if (options_.until == "outcome" && observer.outcome() != "none") break;
    if (options_.until == "panel" && observer.anyPanel()) break;
    if (engine.Extension<PlatformServices>().quitRequested()) {
      events.push_back({{"t", Rounded(engine.clock().time())}, {"type", "quit"}});
      break;
    }
  }
  screenshots.Finish();
  // The scripted input is a local destroyed before the engine, so the input system must let go of
  // it here.
  engine.Extension<InputSystem>().SetScript(nullptr);
  // A quit: every component hears the app pause first, as on a phone.
  engine.NotifyAppPause(true);

  Report queries = Report::object();
  // Evaluated after the app pause, so the values include whatever components changed on hearing
  // it.
  for (const std::string& path : options_.queries) {
    std::string problem;
    Json value = ObjectQuery::Evaluate(engine, path, problem);
    // A failed query does not fail the run: it leaves a warning, which reaches the report because
    // the log is moved into it only later.
    if (!problem.empty()) Log::Warning("query " + problem);
    // Going through text turns the value into the report's ordered JSON type. Bytes that are not
    // UTF-8 are replaced, as a strict dump would throw. A path asked for twice keeps one entry.
    queries[path] = Report::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  // Removed before events is moved away, since the listener writes into it.
  engine.scenes().RemoveLoadedListener(loadedHandle);

  Report report;
  report["scene"] = engine.scenes().activeScene();
  // Null when a scene was named without a level, as no level was chosen for the run.
  report["level"] = options_.sceneGiven && !options_.level ? Report(nullptr) : Report(Utils::LEVEL_INDEX);
  report["seed"] = options_.seed;
  report["seconds"] = Rounded(engine.clock().time());
  report["outcome"] = observer.outcome();
  // The observer holds -1 while there is no outcome; the report shows null instead.
  report["outcomeAt"] = observer.outcome() == "none" ? Report(nullptr) : Report(observer.outcomeAt());
  report["events"] = std::move(events);
  report["sounds"] = Sounds(engine);
  report["log"] = std::move(log);
  report["queries"] = std::move(queries);
  // Read after the app pause, so what the game stored on quitting is included.
  report["prefs"] = DataFolder::Report(*data.store);
  // Stored texts, names and arguments may hold bytes that are not UTF-8; the report is still written.
  out << report.dump(2, ' ', false, Report::error_handler_t::replace) << "\n";
  if (options_.stats) err << "stats: " << engine.stats().Summary() << "\n";
  // The surface is destroyed before the engine, so it is detached first; a different backend set
  // in the meantime is left alone.
  if (statsSurface && engine.Extension<RenderSystem>().backend() == statsSurface.get())
    engine.Extension<RenderSystem>().SetBackend(nullptr);
  // A save that failed fails the run, after the report that shows its log.
  if (const std::string& failure = data.store->writeFailure(); !failure.empty()) {
    err << "drovanel: progress cannot be saved: " << failure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace dv
