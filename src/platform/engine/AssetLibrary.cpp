#include "platform/engine/AssetLibrary.h"

#include <sys/stat.h>

#include <sstream>

#include "platform/engine/FileReader.h"

namespace dv {

std::string AssetLibrary::Resolve(const std::string& path) const {
  // Asset paths stay inside the assets folder whatever a data file says.
  if (path.empty()) throw LoadError("empty asset path");
  // The system would read only the part before a NUL byte: another file than the one named.
  if (path.find('\0') != std::string::npos) throw LoadError(Quote(path) + ": an asset path holds a NUL byte");
  if (path.front() == '/' || path.find('\\') != std::string::npos)
    throw LoadError(path + ": asset paths are relative to the assets folder");
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") throw LoadError(path + ": asset paths may not leave the assets folder");
  return root_.empty() ? path : root_ + "/" + path;
}

bool AssetLibrary::Exists(const std::string& path) const {
  try {
    struct stat st {};
    return stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  } catch (const LoadError&) {
    return false;
  }
}

std::string AssetLibrary::ReadText(const std::string& path) const {
  std::string text, problem;
  if (!FileReader::Read(Resolve(path), text, problem)) throw LoadError(path + ": " + problem);
  return text;
}

}  // namespace dv
