/*
 * Checks that AtomicFile::Write either replaces a file completely or leaves the old one untouched,
 * with no temporary behind in both cases. Failures are real ones, forced through a file size limit
 * or a read-only folder. The last test takes the same failure through an author command and checks
 * what the user is told.
 */
#include "app/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/App.h"
#include "platform/prefs/TempFolder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorted, because a directory is listed in no particular order.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The disk filling part way through a write: writes past `bytes` fail (EFBIG), for root too.
struct FileSizeLimit {
  rlimit saved{};
  void (*handler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // code under test can handle.
    handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
  }
};

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissionBitsAndLinks) {
  TempFolder dir;
  std::string file = dir / "level.json";
  Put(file, "old");
  chmod(file.c_str(), 0640);
  EXPECT_EQ(AtomicFile::Write(file, "new contents\n"), "");
  EXPECT_EQ(Read(file), "new contents\n");
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits, which stat returns in the same field.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"level.json"});  // no temporary left

  // Through a link the linked file changes and the link stays.
  std::string link = dir / "link.json";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  EXPECT_EQ(AtomicFile::Write(link, "via the link"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(file), "via the link");
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporary) {
  struct Case {
    const char* name;
    rlim_t sizeLimit;
    mode_t folderMode;
  };
  const Case cases[] = {
      {"the disk fills part way", 16, 0700},
      {"the folder is read-only", RLIM_INFINITY, 0500},
  };
  // 4000 old bytes against 8000 new ones under a limit of 16: the write stops far short of the
  // end, and a file damaged in place would differ from `old`.
  const std::string old(4000, 'x');
  for (const Case& c : cases) {
    if (c.folderMode != 0700 && geteuid() == 0) continue;  // root writes into it anyway
    TempFolder dir;
    std::string file = dir / "level.json";
    Put(file, old);
    chmod(dir.path.c_str(), c.folderMode);
    std::string problem;
    {
      // The limit covers the whole process, so it lasts for this block only and is gone before the
      // checks run. `emplace` builds it in place; a copied guard would restore the limit as soon
      // as the temporary died.
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit != RLIM_INFINITY) limit.emplace(c.sizeLimit);
      problem = AtomicFile::Write(file, std::string(8000, 'y'));
    }
    // Writable again before the checks, so that the temporary folder can be removed.
    chmod(dir.path.c_str(), 0700);
    EXPECT_NE(problem, "") << c.name;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(Read(file), old) << c.name;
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"level.json"}) << c.name;
  }
}

TEST(AtomicFile, AnAuthorCommandThatCannotWriteKeepsTheLevelAndSaysWhy) {
  TempFolder dir;
  std::string level = dir / "level.json";
  const std::string old = R"({ "objects": [ { "id": 1, "name": "Level", "components": [ { "type": "MapLevelManager" } ],
    "children": [ { "id": 2, "template": "templates/puzzle/pin_free.json", "name": "Pin_F", "position": [1.5, -2] } ] } ] })";
  Put(level, old);
  std::ostringstream out, err;
  int status;
  {
    // The level is longer than 64 bytes, so writing it back cannot succeed. The command's own
    // output goes to string streams, which the limit does not touch.
    FileSizeLimit limit(64);
    status = RunCommandLine({"author", "save-start", level, "Pin_F"}, out, err);
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(Read(level), old);
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"level.json"});
  std::string said = err.str();
  // Position 0: the message has to begin with the file's path.
  EXPECT_EQ(said.find(level + ": cannot be written ("), 0u) << said;
  EXPECT_NE(said.find("the old file is kept"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace dv::test
