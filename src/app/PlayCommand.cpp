#include "app/PlayCommand.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "app/DataFolder.h"
#include "app/DeveloperTools.h"
#include "app/FocusPause.h"
#include "app/StateLine.h"
#include "app/WindowPlacement.h"
#include "persistence/Utils.h"
#include "devtools/PhysicsDebugView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackEnd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/UiSystem.h"

namespace dv {

namespace {
constexpr const char* kStartScene = "MainMenu";

// A notice starts with a capital, as a sentence on screen does.
std::string ForThePlayer(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

int PlayCommand::Run(std::ostream& err) {
  std::string startScene = kStartScene;
  if (const char* s = std::getenv("DROVANEL_START_SCENE"); s && *s) startScene = s;

  std::string problem;
  ScopedLogListener echo([](LogType type, const std::string& text) {
    if (type != LogType::Info || std::getenv("DROVANEL_VERBOSE")) std::cerr << LogTypeName(type) << ": " << text << "\n";
  });
  // Before the window: without any data folder the game does not start.
  DataFolder::Opened data = DataFolder::Open(options_);
  if (data.folder.empty()) {
    err << "drovanel: " << data.problem << "\n";
    return 2;
  }
  SdlWindowBackend::Options windowOptions;
  windowOptions.placement = WindowPlacement::Load(options_);
  windowOptions.iconFile = assetsRoot_ + "/art/icon.svg";
  std::unique_ptr<SdlWindowBackend> window = SdlWindowBackend::Open(windowOptions, problem);
  if (!window) {
    err << "drovanel: " << problem << "; `drovanel sim` plays without a window\n";
    return 1;
  }

  int status = 0;
  {
    Engine engine({assetsRoot_, static_cast<uint32_t>(SDL_GetTicks())});
    engine.CollectStats(options_.stats);
    InputSystem& input = engine.Extension<InputSystem>();
    RenderSystem& render = engine.Extension<RenderSystem>();
    render.SetBackend(window.get());
    // The UI layer exists from the start: the ad overlay draws even where a scene has no canvas.
    engine.Extension<UiSystem>();
    // What the player must know about the save is shown in the window until dismissed:
    // a second copy on the same folder, a replaced damaged store, a folder that cannot
    // be used, and every save that fails while playing.
    NoticeBoard& notices = engine.Extension<NoticeBoard>();
    if (std::string told = data.problem.empty() ? data.store->notice() : data.problem + "; nothing will be saved";
        !told.empty()) {
      err << "drovanel: " << told << "\n";
      notices.Post(ForThePlayer(told));
    }
    data.store->SetWriteFailureListener(
        [&notices](const std::string& why) { notices.Post("Your progress cannot be saved: " + why); });
    engine.Extension<PlatformServices>().Configure(data.folder, options_.offline, false);
    engine.Extension<AdNetwork>().SetFill(AdFillOf(options_.ads));
    if (auto device = SdlAudioBackEnd::Open()) engine.Extension<AudioSystem>().UseBackEnd(std::move(device), false);
    if (std::string bad = engine.scenes().Check(startScene); !bad.empty()) {
      err << "drovanel: " << bad << "\n";
      status = 2;
    } else {
      engine.scenes().LoadScene(startScene);
      // The designers' physics overlay, F3 to show it, in every scene.
      SceneObject* debugView = engine.CreateObject("PhysicsDebugView");
      debugView->AddComponent<PhysicsDebugView>();
      debugView->KeepAlive();
      if (options_.debug)
        if (std::string bad = DeveloperTools::Place(engine); !bad.empty()) err << "drovanel: " << bad << "; no console\n";
      std::unique_ptr<StateLine> state;
      if (options_.stateLines) state = std::make_unique<StateLine>(std::cout);
      FocusPause focus(engine);
      Uint64 last = SDL_GetPerformanceCounter();
      bool running = true;
      while (running) {
        Uint64 start = SDL_GetPerformanceCounter();
        SdlWindowBackend::Events events = window->Poll(input);
        if (events.quit) break;
        if (focus.Update(events)) {
          window->WaitForEvent(250);
          last = SDL_GetPerformanceCounter();  // the time away is not game time
          continue;
        }
        engine.Frame(Seconds(last, start));  // draws and presents in its render step
        last = start;
        if (state) state->AfterFrame(engine, *window);
        // The game decides what the back key does; a quit it asks for ends the run.
        if (engine.Extension<PlatformServices>().quitRequested()) running = false;
        // Frames are held to the target rate even with vsync: a display that does not
        // really wait (a virtual one, a compositor) must not make an idle game spin a core.
        int fps = engine.clock().targetFrameRate();
        double shortest = 1.0 / (fps > 0 ? fps : 60);
        double spent = Seconds(start, SDL_GetPerformanceCounter());
        if (spent < shortest) SDL_Delay(static_cast<Uint32>((shortest - spent) * 1000.0));
      }
      // Quitting: the app pause reaches every component first, as on a phone.
      engine.NotifyAppPause(true);
      WindowPlacement::Save(window->placement());
      double played = engine.clock().unscaledTime();
      Log::Info("played " + std::to_string(engine.clock().frameCount()) + " frames in " + std::to_string(played) + " s");
      if (options_.stats) err << "stats: " << engine.stats().Summary() << "\n";
    }
    data.store->SetWriteFailureListener(nullptr);
    render.SetBackend(nullptr);
    // The sound device closes before SDL does.
    engine.Extension<AudioSystem>().UseBackEnd(nullptr, false);
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace dv
