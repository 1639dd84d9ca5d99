#pragma once
#include <cstddef>
#include <string>

namespace dv {

// Reads whole files from outside: regular files only (not a device, a pipe or a
// folder, which could be read without end or block), and none larger than any real
// file gets.
class FileReader {
 public:
  static constexpr size_t kMaxBytes = 64u << 20;

  // The file's bytes; false with a short reason ("file not found", "not a regular
  // file", "larger than 64 MB", the system's reason) when it cannot be read.
  static bool Read(const std::string& fileName, std::string& bytes, std::string& problem);
};

}  // namespace dv
