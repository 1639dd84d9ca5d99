#pragma once
#include <memory>
#include <string>

namespace dv {

// One art file (SVG or PNG), read from disk once per process. Its bytes stay in
// memory so that SVG can be rasterised again at any size without touching the
// disk; native size is what the file says (SVG width/height, PNG pixels).
struct ArtAsset {
  enum class Kind { Svg, Png };
  std::string path;      // as named by the data (under the assets folder)
  std::string fileName;  // on disk
  Kind kind = Kind::Svg;
  std::string bytes;
  int width = 0;   // native size in pixels
  int height = 0;
  uint64_t id = 0;  // unique per loaded file, keys the texture caches
};

// The process-wide table of loaded art.
class ArtLibrary {
 public:
  // Loads (once) the art at `path`, resolved under the running engine's assets
  // folder. On failure returns null and sets `error` to a message naming the file.
  static std::shared_ptr<const ArtAsset> Load(const std::string& path, std::string& error);
  // The same with an explicit file name on disk.
  static std::shared_ptr<const ArtAsset> LoadFile(const std::string& path, const std::string& fileName,
                                                  std::string& error);
  // Drops the table (tests); art in use stays alive through its holders.
  static void Clear();
};

}  // namespace dv
