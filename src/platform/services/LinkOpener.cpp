#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"

extern char** environ;

namespace dv {

bool LinkOpener::IsOpenable(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "market://", "itms-apps://", "mailto:"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
  return false;
}

bool DesktopLinkOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("not a link that can be opened: " + url);
    return false;
  }
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("cannot open " + url + ": no desktop opener (xdg-open)");
    return false;
  }
  // The opener hands the link over and exits; reap it so no zombie stays behind.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

bool RecordingLinkOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("not a link that can be opened: " + url);
    return false;
  }
  opened_.push_back(url);
  Log::Info("open link " + url);
  return true;
}

}  // namespace dv
