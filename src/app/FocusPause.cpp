/*
 * Folds the window's focus and minimise events into one away state, and tells the engine and the
 * sound when that state flips.
 */
#include "app/FocusPause.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace dv {

bool FocusPause::Update(const SdlWindowBackend::Events& events) {
  if (events.minimized) minimized_ = true;
  if (events.restored) minimized_ = false;
  bool leave = events.focusLost || events.minimized;
  // Focus gained while the window is still minimised is not a return; a restored event has to
  // clear the flag first.
  bool back = (events.focusGained || events.restored) && !minimized_;
  if (leave && !away_) {
    away_ = true;
    engine_.NotifyAppFocus(false);
    engine_.NotifyAppPause(true);
    engine_.Extension<AudioSystem>().SetPaused(true);
  } else if (back && away_) {
    away_ = false;
    engine_.Extension<AudioSystem>().SetPaused(false);
    engine_.NotifyAppPause(false);
    engine_.NotifyAppFocus(true);
  } else if (events.focusGained && !away_) {
    engine_.NotifyAppFocus(true);
  }
  return away_;
}

}  // namespace dv
