/*
 * Turns a press of Space into a PNG of the screen, written through the render system to a folder
 * below the player's data folder. OnUpdate runs the whole chain itself, and a failure at one of
 * its steps ends in a log line instead of a shot.
 */
#include "devtools/screenshot.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TextFormat.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PlatformServices.h"

DV_COMPONENT(screenshot) {}

std::string screenshot::FileName(double secondsSinceStart) {
  return "shot_" + dv::TextOf(static_cast<float>(secondsSinceStart)) + ".png";
}

void screenshot::OnUpdate() {
  if (!dv::Input::GetKeyDown(dv::Key::Space)) return;
  dv::Engine& engine = *object().engine();
  // Never the working directory: the shots go with the player's other files.
  const std::string& data = engine.Extension<dv::PlatformServices>().dataFolder();
  if (data.empty()) {
    dv::Log::Warning("screenshot: the run has no data folder; no shot is taken");
    return;
  }
  std::filesystem::path folder = std::filesystem::path(data) / "screenshots";
  // Given an error code, the call reports failure through it instead of throwing, and a folder
  // that already exists is no error, so later shots pass here too.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    dv::Log::Error("screenshot: " + folder.string() + " cannot be made (" + error.message() + ")");
    return;
  }
  std::string file = (folder / FileName(engine.clock().unscaledTime())).string();
  // Capture answers with a problem text; an empty one means the shot was written.
  std::string problem = engine.Extension<dv::RenderSystem>().Capture(file, kSizeFactor);
  if (problem.empty())
    dv::Log::Info("screenshot written: " + file);
  else
    dv::Log::Error("screenshot " + file + ": " + problem);
}
