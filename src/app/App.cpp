/*
 * Turns a list of arguments into one command and an exit status. The arguments are parsed before
 * the assets folder is looked for, and the sim, play and author commands get that folder and
 * return their own status. Standard exceptions end here as one line on err, with status 2 for a
 * usage error and 1 for the rest.
 */
#include "app/App.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/AuthorCommand.h"
#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "app/SimRunner.h"
#include "platform/engine/ErrorText.h"

namespace dv {

namespace {
// stat follows links, so a link to a folder counts; a path that cannot be read counts as no
// folder.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string FindAssetsRoot(const std::string& executable) {
  if (const char* env = std::getenv("DROVANEL_ASSETS"); env && *env) return env;
  // The binary's own place, however it was started (from the PATH, a link, any folder).
  std::error_code error;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // If the link cannot be read, the path given by the caller is used instead.
  if (error || self.empty()) self = executable;
  std::string dir = self.substr(0, self.find_last_of('/') == std::string::npos ? 0 : self.find_last_of('/'));
  if (!dir.empty()) {
    // The first candidate that holds a scenes folder wins. For a binary in /opt/d/bin the third
    // one gives /opt/d/share/drovanel/assets, with the ".." folded away.
    for (const char* candidate : {"/assets", "/../assets", "/../share/drovanel/assets"})
      if (IsDirectory(dir + candidate + "/scenes"))
        return std::filesystem::path(dir + candidate).lexically_normal().string();
  }
  return DROVANEL_SOURCE_ASSETS;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& executable) {
  try {
    CommandLine cl = ParseCommandLine(args);
    std::string assets = FindAssetsRoot(executable);
    switch (cl.command) {
      case CommandLine::Command::Help: out << UsageText(); return 0;
      case CommandLine::Command::Version: out << "drovanel " << DROVANEL_VERSION << " (assets: " << assets << ")\n"; return 0;
      case CommandLine::Command::Sim: return SimRunner(cl.sim, assets).Run(out, err);
      case CommandLine::Command::Play: return PlayCommand(cl.play, assets).Run(err);
      case CommandLine::Command::Author: return AuthorCommand(cl.author, assets).Run(out, err);
    }
  } catch (const UsageError& e) {
    err << "drovanel: " << OneLine(e.what()) << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "drovanel: internal error: " << OneLine(e.what()) << "\n";
    return 1;
  }
  return 1;
}

}  // namespace dv
