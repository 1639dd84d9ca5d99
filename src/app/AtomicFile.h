#pragma once
#include <string>
#include <string_view>

namespace dv {

// Replaces a file's contents all at once. The text goes to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the file, so
// a full disk or a kill at any moment leaves either the old file or the new one.
class AtomicFile {
 public:
  // Empty when the file now holds `contents`; else the reason, in one line, and the
  // old file (if any) is untouched and no temporary file is left behind. The file
  // keeps its permission bits; a new one gets the usual ones for this process.
  static std::string Write(const std::string& path, std::string_view contents);
};

}  // namespace dv
