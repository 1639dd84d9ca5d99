#pragma once
#include <string>

namespace dv {

// SDL_image and SDL_ttf are set up once per process, on first use, and stay up
// until it exits (fonts and decoded art are shared by every engine).
struct SdlLibraries {
  static void EnsureImage();
  // False, with the reason, when TrueType rendering cannot start.
  static bool EnsureText(std::string& error);
};

}  // namespace dv
