#include "platform/engine/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dv {

namespace {

// Closes the descriptor on every way out.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool FileReader::Read(const std::string& fileName, std::string& bytes, std::string& problem) {
  bytes.clear();
  if (fileName.find('\0') != std::string::npos) {
    problem = "the file name holds a NUL byte";
    return false;
  }
  // Without blocking, so that a pipe with no writer is refused rather than waited on.
  OpenFile file{open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    problem = errno == ENOENT ? "file not found" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
    problem = "larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return false;
  }
  // Some files report no size (those the kernel makes up); they are read to their end,
  // within the same limit.
  bytes.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
  size_t have = 0;
  char chunk[16384];
  for (;;) {
    ssize_t n;
    if (have < bytes.size()) {
      n = read(file.fd, bytes.data() + have, bytes.size() - have);
    } else {
      n = read(file.fd, chunk, sizeof chunk);
      if (n > 0) {
        if (bytes.size() + static_cast<size_t>(n) > kMaxBytes) {
          problem = "larger than " + std::to_string(kMaxBytes >> 20) + " MB";
          bytes.clear();
          return false;
        }
        bytes.append(chunk, static_cast<size_t>(n));
        have = bytes.size();
        continue;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  bytes.resize(have);
  return true;
}

}  // namespace dv
