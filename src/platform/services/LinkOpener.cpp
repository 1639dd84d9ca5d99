#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/engine/Log.h"

extern char** environ;

namespace dv {

bool LinkOpener::IsOpenable(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "market://", "itms-apps://", "mailto:"})
    if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
  return false;
}

namespace {

// Openers not yet reaped, for the whole process: one still running when its
// DesktopLinkOpener goes is reaped by the next one. Links open on the main thread.
std::vector<pid_t>& Openers() {
  static std::vector<pid_t> openers;
  return openers;
}

void ReapFinishedOpeners() {
  // Only our own pids are waited for: another part of the app may wait for its children.
  std::erase_if(Openers(), [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno != EINTR);
  });
}

}  // namespace

DesktopLinkOpener::~DesktopLinkOpener() { ReapFinishedOpeners(); }

bool DesktopLinkOpener::Open(const std::string& url) {
  ReapFinishedOpeners();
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
  Openers().push_back(pid);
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
