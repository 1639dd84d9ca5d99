/*
 * Starts SDL_image once through a static initialiser and SDL_ttf whenever it is not running, so a
 * failed text start is tried again on the next call.
 */
#include "platform/render/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace dv {

void SdlLibraries::EnsureImage() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG);
    return true;
  }();
  (void)done;
}

bool SdlLibraries::EnsureText(std::string& error) {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    error = std::string("TrueType text cannot start: ") + TTF_GetError();
    return false;
  }
  return true;
}

}  // namespace dv
