#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace dv {

// `drovanel play`: the game in a desktop window, the mouse as the finger.
// The start scene is "MainGame"; $DROVANEL_START_SCENE names another (the
// render demo: DROVANEL_START_SCENE=RenderDemo).
class PlayCommand {
 public:
  PlayCommand(PlayOptions options, std::string assetsRoot)
      : options_(std::move(options)), assetsRoot_(std::move(assetsRoot)) {}
  int Run(std::ostream& err);

 private:
  PlayOptions options_;
  std::string assetsRoot_;
};

}  // namespace dv
