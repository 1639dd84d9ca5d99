#include "app/PlaySession.h"

#include <cstdlib>
#include <iostream>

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
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

// A notice starts with a capital, as a sentence on screen does.
std::string ForThePlayer(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

PlaySession::PlaySession(const PlayOptions& options, std::ostream& err)
    : options_(options), err_(err), echo_([](LogType type, const std::string& text) {
        if (type != LogType::Info || std::getenv("DROVANEL_VERBOSE")) std::cerr << LogTypeName(type) << ": " << text << "\n";
      }) {}

std::unique_ptr<PlaySession> PlaySession::Start(const PlayOptions& options, const std::string& assetsRoot,
                                                std::ostream& err, int& status) {
  std::unique_ptr<PlaySession> session(new PlaySession(options, err));
  status = 0;
  if (!session->Open(assetsRoot, status)) return nullptr;
  return session;
}

bool PlaySession::Open(const std::string& assetsRoot, int& status) {
  std::string startScene = kStartScene;
  if (const char* s = std::getenv("DROVANEL_START_SCENE"); s && *s) startScene = s;
  // A level asked for is replayed as the level select does: the progress stays.
  if (options_.level > 0) {
    startScene = "MainGame";
    Utils::replayLevelIndex = options_.level - 1;
  }
  // Before the window: without any data folder the game does not start.
  data_ = DataFolder::Open(options_);
  if (data_.folder.empty()) {
    err_ << "drovanel: " << data_.problem << "\n";
    status = 2;
    return false;
  }
  SdlWindowBackend::Options windowOptions;
  windowOptions.placement = WindowPlacement::Load(options_);
  windowOptions.iconFile = assetsRoot + "/art/icon.svg";
  std::string problem;
  window_ = SdlWindowBackend::Open(windowOptions, problem);
  if (!window_) {
    err_ << "drovanel: " << problem << "; `drovanel sim` plays without a window\n";
    status = 1;
    return false;
  }

  engine_ = std::make_unique<Engine>(EngineOptions{assetsRoot, static_cast<uint32_t>(SDL_GetTicks())});
  Engine& engine = *engine_;
  engine.CollectStats(options_.stats);
  engine.Extension<RenderSystem>().SetBackend(window_.get());
  // The UI layer exists from the start: the ad overlay draws even where a scene has no canvas.
  engine.Extension<UiSystem>();
  // What the player must know about the save is shown in the window until dismissed:
  // a second copy on the same folder, a replaced damaged store, a folder that cannot
  // be used, and every save that fails while playing.
  NoticeBoard& notices = engine.Extension<NoticeBoard>();
  if (std::string told = data_.problem.empty() ? data_.store->notice() : data_.problem + "; nothing will be saved";
      !told.empty()) {
    err_ << "drovanel: " << told << "\n";
    notices.Post(ForThePlayer(told));
  }
  data_.store->SetWriteFailureListener(
      [&notices](const std::string& why) { notices.Post("Your progress cannot be saved: " + why); });
  engine.Extension<PlatformServices>().Configure(data_.folder, options_.offline, false);
  engine.Extension<AdNetwork>().SetFill(AdFillOf(options_.ads));
  if (auto device = SdlAudioBackEnd::Open()) engine.Extension<AudioSystem>().UseBackEnd(std::move(device), false);
  if (std::string bad = engine.scenes().Check(startScene); !bad.empty()) {
    err_ << "drovanel: " << bad << "\n";
    status = 2;
    return false;
  }
  engine.scenes().LoadScene(startScene);
  playing_ = true;
  // The designers' physics overlay, F3 to show it, in every scene.
  SceneObject* debugView = engine.CreateObject("PhysicsDebugView");
  debugView->AddComponent<PhysicsDebugView>();
  debugView->KeepAlive();
  if (options_.debug)
    if (std::string bad = DeveloperTools::Place(engine); !bad.empty()) err_ << "drovanel: " << bad << "; no console\n";
  if (options_.stateLines) state_ = std::make_unique<StateLine>(std::cout);
  focus_ = std::make_unique<FocusPause>(engine);
  last_ = SDL_GetPerformanceCounter();
  return true;
}

void PlaySession::OnSaved(std::function<void()> listener) { data_.store->SetSavedListener(std::move(listener)); }

bool PlaySession::Frame() {
  Uint64 start = SDL_GetPerformanceCounter();
  SdlWindowBackend::Events events = window_->Poll(engine_->Extension<InputSystem>());
  if (events.quit) return false;
  if (focus_->Update(events)) {
    // The browser's frame callback must return; there the next frame waits instead.
    if (!kBrowser) window_->WaitForEvent(250);
    last_ = SDL_GetPerformanceCounter();  // the time away is not game time
    return true;
  }
  engine_->Frame(Seconds(last_, start));  // draws and presents in its render step
  last_ = start;
  if (state_) state_->AfterFrame(*engine_, *window_);
  // The game decides what the back key does; a quit it asks for ends the run.
  // A page cannot close itself: in the browser the game goes on.
  return kBrowser || !engine_->Extension<PlatformServices>().quitRequested();
}

int PlaySession::targetFrameRate() const { return engine_->clock().targetFrameRate(); }

PlaySession::~PlaySession() {
  if (engine_) {
    Engine& engine = *engine_;
    if (playing_) {
      // Quitting: the app pause reaches every component first, as on a phone.
      engine.NotifyAppPause(true);
      WindowPlacement::Save(window_->placement());
      double played = engine.clock().unscaledTime();
      Log::Info("played " + std::to_string(engine.clock().frameCount()) + " frames in " + std::to_string(played) + " s");
      if (options_.stats) err_ << "stats: " << engine.stats().Summary() << "\n";
    }
    data_.store->SetWriteFailureListener(nullptr);
    engine.Extension<RenderSystem>().SetBackend(nullptr);
    // The sound device closes before SDL does.
    engine.Extension<AudioSystem>().UseBackEnd(nullptr, false);
    engine_.reset();
  }
  if (window_) {
    window_.reset();
    SDL_Quit();
  }
}

}  // namespace dv
