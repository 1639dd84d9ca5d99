#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dv::test {

// A fresh folder under the system's temporary folder, removed with its contents.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovanel-test-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace dv::test
