/*
 * Builds the window's starting placement from the play options and the kept preferences, and
 * writes a placement back under the same keys. Load starts from the options' size and turns to the
 * kept size and position only when windowGiven is off, while full screen is on if either source
 * asks for it.
 */
#include "app/WindowPlacement.h"

#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace dv {

SdlWindowBackend::Placement WindowPlacement::Load(const PlayOptions& options) {
  SdlWindowBackend::Placement p;
  p.width = options.width;
  p.height = options.height;
  if (!options.windowGiven && Prefs::HasKey(kWidth) && Prefs::HasKey(kHeight)) {
    int w = Prefs::GetInt(kWidth, p.width), h = Prefs::GetInt(kHeight, p.height);
    // Width and height pass or fail together: a kept 20000x800 exceeds kMaxSide, so both sides
    // stay as the options have them.
    if (w >= SdlWindowBackend::kMinWidth && h >= SdlWindowBackend::kMinHeight && w <= kMaxSide && h <= kMaxSide) {
      p.width = w;
      p.height = h;
    } else {
      Log::Warning("kept window size " + std::to_string(w) + "x" + std::to_string(h) + " cannot be used; " +
                   std::to_string(p.width) + "x" + std::to_string(p.height) + " is");
    }
  }
  // A position is kept only with the size it went with; the window checks it is on a display.
  if (!options.windowGiven && Prefs::HasKey(kX) && Prefs::HasKey(kY)) {
    p.x = Prefs::GetInt(kX, p.x);
    p.y = Prefs::GetInt(kY, p.y);
  }
  p.fullscreen = options.fullscreen || Prefs::GetInt(kFullscreen, 0) != 0;
  return p;
}

void WindowPlacement::Save(const SdlWindowBackend::Placement& p) {
  Prefs::Batch batch;
  Prefs::SetInt(kX, p.x);
  Prefs::SetInt(kY, p.y);
  Prefs::SetInt(kWidth, p.width);
  Prefs::SetInt(kHeight, p.height);
  Prefs::SetInt(kFullscreen, p.fullscreen ? 1 : 0);
  batch.Commit();
}

}  // namespace dv
