#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace dv {

// A command line that cannot be run; the message is shown as one line.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

struct CommonOptions {
  std::string dataDir;  // empty: the default data folder
  bool offline = false;
  std::string ads = "fill";
  bool stats = false;  // print where the frames' time went at exit
  bool debug = false;  // the developers' console and screenshot key
};

struct PlayOptions : CommonOptions {
  int width = 540;
  int height = 960;
  bool windowGiven = false;  // --window: this size, not the one kept from the last run
  bool fullscreen = false;
  bool stateLines = false;  // --state-lines: one JSON line of what is on screen per change (window tests)
  int level = 0;            // --level N: starts by replaying LEVEL N, the progress unmoved (0: the menu)
};

struct Screenshot {
  double time = 0;
  std::string file;
};

struct SimOptions : CommonOptions {
  // The command line starts in the menu unless it is given a level (or --scene).
  std::string scene = "MainGame";
  bool sceneGiven = false;
  std::optional<int> level;  // as the player sees it: LEVEL 1 is level index 0
  std::string levelFile;
  std::string script;
  double seconds = 30;
  std::string until;  // "", "outcome" or "panel"
  uint32_t seed = 1;
  std::string date;  // YYYY-MM-DD
  std::string time;  // HH:MM
  std::vector<std::string> queries;
  std::vector<Screenshot> screenshots;
};

struct AuthorOptions {
  std::string command;
  std::vector<std::string> files;
  std::string screenshotsDir;  // verify: where each level's start and win pictures go
  bool write = false;          // solve: the shortest winning script becomes the level's .win.json
};

struct CommandLine {
  enum class Command { Play, Sim, Author, Help, Version };
  Command command = Command::Play;
  PlayOptions play;
  SimOptions sim;
  AuthorOptions author;
};

// Throws UsageError with a one-line reason.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();
// The outcome of ad loads that --ads asks for.
AdNetwork::Fill AdFillOf(const std::string& ads);
// The data folder: the option, else $XDG_DATA_HOME/drovanel (when absolute), else
// ~/.local/share/drovanel; empty when none of them names one.
std::string DataDirectory(const CommonOptions& options);

}  // namespace dv
