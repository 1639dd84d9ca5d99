/*
 * Loads art files into shared, read-only assets and keeps them in one table for the process, keyed
 * by file name on disk. Load resolves a relative path through the running engine; LoadFile then
 * checks the table, picks the kind by extension, reads the bytes and decodes them once for the
 * size. An asset gets its id and its table entry only after every check has passed, so a failed
 * file is tried again on the next call. The table and the id counter have no lock, so calls must
 * not overlap on several threads.
 */
#include "platform/render/ArtAsset.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/LoadError.h"

namespace dv {

namespace {
std::map<std::string, std::shared_ptr<const ArtAsset>>& Table() {
  static std::map<std::string, std::shared_ptr<const ArtAsset>> table;
  return table;
}
// Starts at 1, leaving 0 for an asset not yet loaded. Clear() does not reset it, so a file loaded
// again gets a new id.
uint64_t nextId = 1;

// Only the name is lowered, so the suffix must be lower case: "A.SVG" matches ".svg".
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}
}  // namespace

std::shared_ptr<const ArtAsset> ArtLibrary::Load(const std::string& path, std::string& error) {
  Engine* engine = Engine::Current();
  std::string fileName = path;
  if (engine && !path.empty() && path[0] != '/') {
    try {
      fileName = engine->assets().Resolve(path);
    } catch (const LoadError& e) {
      error = "art " + path + ": " + e.what();
      return nullptr;
    }
  }
  return LoadFile(path, fileName, error);
}

std::shared_ptr<const ArtAsset> ArtLibrary::LoadFile(const std::string& path, const std::string& fileName,
                                                     std::string& error) {
  auto& table = Table();
  // A hit keeps the path of the first load, even when this call names the file differently.
  if (auto it = table.find(fileName); it != table.end()) return it->second;
  auto art = std::make_shared<ArtAsset>();
  art->path = path;
  art->fileName = fileName;
  if (EndsWith(fileName, ".svg")) {
    art->kind = ArtAsset::Kind::Svg;
  } else if (EndsWith(fileName, ".png")) {
    art->kind = ArtAsset::Kind::Png;
  } else {
    error = "art " + path + ": expected an .svg or .png file";
    return nullptr;
  }
  std::string problem;
  if (!FileReader::Read(fileName, art->bytes, problem)) {
    error = "art " + path + ": " + problem + " (" + fileName + ")";
    return nullptr;
  }
  // Decoding once checks the file and gives its native size.
  SDL_RWops* rw = SDL_RWFromConstMem(art->bytes.data(), static_cast<int>(art->bytes.size()));
  // The stream reads the asset's bytes in place, so they must stay unchanged until it is closed.
  SDL_Surface* surface = art->kind == ArtAsset::Kind::Svg ? IMG_LoadSVG_RW(rw) : IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) {
    error = "art " + path + ": cannot be decoded: " + IMG_GetError();
    return nullptr;
  }
  art->width = surface->w;
  art->height = surface->h;
  SDL_FreeSurface(surface);
  if (art->width <= 0 || art->height <= 0) {
    error = "art " + path + ": has no size";
    return nullptr;
  }
  art->id = nextId++;
  table[fileName] = art;
  return art;
}

void ArtLibrary::Clear() { Table().clear(); }

}  // namespace dv
