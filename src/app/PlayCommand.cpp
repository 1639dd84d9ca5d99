#include "app/PlayCommand.h"

#include <SDL.h>

#include "app/PlaySession.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/prefs/BrowserStorage.h"
#endif

namespace dv {

int PlayCommand::Run(std::ostream& err) {
  int status = 0;
  std::unique_ptr<PlaySession> session = PlaySession::Start(options_, assetsRoot_, err, status);
  if (!session) return status;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its own frame callback, and the session lives
  // as long as the page: main returns while the game goes on.
  session->OnSaved(BrowserStorage::Flush);
  emscripten_set_main_loop_arg([](void* s) { static_cast<PlaySession*>(s)->Frame(); }, session.release(), 0, false);
  return 0;
#else
  for (;;) {
    Uint64 start = SDL_GetPerformanceCounter();
    if (!session->Frame()) break;
    // Frames are held to the target rate even with vsync: a display that does not
    // really wait (a virtual one, a compositor) must not make an idle game spin a core.
    int fps = session->targetFrameRate();
    double shortest = 1.0 / (fps > 0 ? fps : 60);
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < shortest) SDL_Delay(static_cast<Uint32>((shortest - spent) * 1000.0));
  }
  session.reset();
  return status;
#endif
}

}  // namespace dv
