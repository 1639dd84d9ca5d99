#include "platform/services/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/prefs/TempFolder.h"

namespace dv::test {
namespace {

// A desktop opener on PATH that notes its pid and argument, then exits at once.
struct FakeOpener {
  TempFolder bin;
  std::string record = bin / "opened.txt";
  std::optional<std::string> savedPath;
  FakeOpener() {
    std::string program = bin / "xdg-open";
    std::ofstream(program) << "#!/bin/sh\necho \"$$ $1\" >> '" << record << "'\n";
    chmod(program.c_str(), 0755);
    if (const char* p = std::getenv("PATH")) savedPath = p;
    setenv("PATH", (bin.path + ":/usr/bin:/bin").c_str(), 1);
  }
  ~FakeOpener() {
    if (savedPath) setenv("PATH", savedPath->c_str(), 1);
  }
  // The pid of the n-th run (0-based) and the link it got, once it has exited.
  bool Finished(size_t n, pid_t& pid, std::string& link) {
    for (int tries = 0; tries < 500; ++tries) {
      std::ifstream in(record);
      std::string line;
      for (size_t i = 0; std::getline(in, line); ++i)
        if (i == n) {
          pid = std::stoi(line);
          link = line.substr(line.find(' ') + 1);
          if (Exited(pid)) return true;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Exited and waiting to be reaped (a zombie), or already reaped.
  static bool Exited(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    return !(stat >> id >> name >> state) || state == "Z";
  }
  static bool Reaped(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
  }
};

TEST(DesktopLinkOpener, FinishedOpenersAreReapedAtTheNextLinkAndAtTheEnd) {
  FakeOpener fake;
  pid_t first = 0, second = 0;
  std::string link;
  {
    DesktopLinkOpener opener;
    ASSERT_TRUE(opener.Open("https://example.org/a page?x=1&y=2"));
    ASSERT_TRUE(fake.Finished(0, first, link));
    EXPECT_EQ(link, "https://example.org/a page?x=1&y=2");  // one argument, untouched
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(FakeOpener::Reaped(first));
    ASSERT_TRUE(opener.Open("https://example.org/b"));
    ASSERT_TRUE(fake.Finished(1, second, link));
  }
  EXPECT_TRUE(FakeOpener::Reaped(second));
}

}  // namespace
}  // namespace dv::test
