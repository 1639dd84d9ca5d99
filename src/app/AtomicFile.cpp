#include "app/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace dv {

namespace {

std::string Failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// The file a path names: a link is followed, so the link itself stays a link.
std::string Target(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t ModeFor(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // A new file: what open() would have given it.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view contents) {
  const char* at = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string AtomicFile::Write(const std::string& path, std::string_view contents) {
  const std::string target = Target(path);
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // Beside the file, so that the rename stays on one file system.
  std::string temporary = folder + "/." + name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failed("cannot make a temporary file beside it");
  std::string problem;
  if (fchmod(fd, ModeFor(target)) != 0) problem = Failed("cannot set its permissions");
  else if (!WriteAll(fd, contents)) problem = Failed("writing");
  else if (fsync(fd) != 0) problem = Failed("flushing to disk");
  if (close(fd) != 0 && problem.empty()) problem = Failed("closing");
  if (problem.empty() && rename(temporary.c_str(), target.c_str()) != 0) problem = Failed("replacing the file");
  if (!problem.empty()) {
    unlink(temporary.c_str());
    return problem;
  }
  // The rename itself reaches the disk with the folder's entry.
  if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return {};
}

}  // namespace dv
