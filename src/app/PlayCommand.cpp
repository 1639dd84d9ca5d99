#include "app/PlayCommand.h"

#include "app/DataFolder.h"

#include <SDL.h>

#include <iostream>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace dv {

namespace {
constexpr const char* kStartScene = "MainGame";
}

int PlayCommand::Run(std::ostream& err) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err << "drovanel: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("Drovanel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                        options_.height, flags);
  if (!window) {
    err << "drovanel: cannot open a window: " << SDL_GetError() << "\n";
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  int status = 0;
  {
    Engine engine({assetsRoot_, static_cast<uint32_t>(SDL_GetTicks())});
    ScopedLogListener echo([](LogType type, const std::string& text) {
      if (type != LogType::Info) std::cerr << LogTypeName(type) << ": " << text << "\n";
    });
    // Before the first scene: its collection store loads at creation.
    DataFolder::Opened data = DataFolder::Open(options_);
    if (std::string told = data.problem.empty() ? data.store->notice() : data.problem + "; nothing will be saved";
        !told.empty()) {
      err << "drovanel: " << told << "\n";
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Drovanel", told.c_str(), window);
    }
    if (std::string problem = engine.scenes().Check(kStartScene); !problem.empty()) {
      err << "drovanel: " << problem << "\n";
      status = 2;
    } else {
      engine.scenes().LoadScene(kStartScene);
      Uint64 last = SDL_GetPerformanceCounter();
      bool running = true;
      while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          if (e.type == SDL_QUIT) running = false;
          if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
          if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.NotifyAppFocus(true);
          if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.NotifyAppFocus(false);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
        last = now;
        engine.Frame(dt);
        SDL_SetRenderDrawColor(renderer, 0x1d, 0x2b, 0x4a, 0xff);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // Without vsync, hold the target frame rate so an idle game does not spin a core.
        int fps = engine.clock().targetFrameRate();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / SDL_GetPerformanceFrequency();
        if (fps > 0 && spent < 1.0 / fps) SDL_Delay(static_cast<Uint32>((1.0 / fps - spent) * 1000));
      }
      // Quitting: the app pause reaches every component first, as on a phone.
      engine.NotifyAppPause(true);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace dv
