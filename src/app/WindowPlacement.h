#pragma once
#include "app/CommandLine.h"
#include "platform/render/SdlWindowBackend.h"

namespace dv {

// The window's size, position and full-screen state from one run to the next, in
// the preference store under keys of the app's own. What the command line asks for
// wins over what was kept.
class WindowPlacement {
 public:
  static constexpr const char* kX = "Drovanel.window.x";
  static constexpr const char* kY = "Drovanel.window.y";
  static constexpr const char* kWidth = "Drovanel.window.width";
  static constexpr const char* kHeight = "Drovanel.window.height";
  static constexpr const char* kFullscreen = "Drovanel.window.fullscreen";
  static constexpr int kMaxSide = 16384;

  static SdlWindowBackend::Placement Load(const PlayOptions& options);
  static void Save(const SdlWindowBackend::Placement& placement);
};

}  // namespace dv
