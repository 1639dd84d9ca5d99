/*
 * Holds an exclusive flock through an open descriptor on a file in the folder; Acquire drops any
 * earlier lock first, so a failed attempt leaves none held, and Release leaves the file in place.
 */
#include "platform/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dv {

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string& problem) {
  Release();
  std::string path = folder + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    problem = path + ": " + std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace dv
