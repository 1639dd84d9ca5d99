#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/render/ArtAsset.h"

namespace dv {

struct TextBlock;

// Textures made for one SDL renderer: art rasterised at the sizes it is drawn
// at, rendered text blocks, and a soft disc for particles. Entries are reused
// as long as what they show does not change; the least recently used go when
// the cache passes its budget.
class RenderResources {
 public:
  static constexpr size_t kBudgetBytes = 96u << 20;

  explicit RenderResources(SDL_Renderer* renderer);
  ~RenderResources();
  RenderResources(const RenderResources&) = delete;
  RenderResources& operator=(const RenderResources&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

  // The art as a texture of at least the drawn pixel size. SVG is rasterised at
  // a size a little above the drawn size (sizes are rounded up in steps of about
  // 19 %, so a zooming camera does not rasterise every frame); PNG is used at its
  // own size. Null (logged once per art) when it cannot be made. `exact`: SVG at the
  // drawn size itself, for art that keeps its size (no steps, no stretching).
  SDL_Texture* Art(const ArtAsset& art, float drawnWidth, float drawnHeight, bool exact = false);
  // A text block as a texture (white where the text has no colour of its own).
  // Null when the block is empty or the font is missing.
  SDL_Texture* Text(const TextBlock& block, int& width, int& height);
  // The same with the cache key made by the caller ("t" + block.Key()), which a
  // label keeps until its text changes so that an unchanged frame builds no strings.
  SDL_Texture* Text(const TextBlock& block, const std::string& key, int& width, int& height);
  // A white disc with a soft edge, for particles.
  SDL_Texture* Disc();
  // A disc of exactly this diameter and colour with a one-pixel smooth edge.
  // Filled circles are drawn as such copies: in software an unmodulated copy is
  // far cheaper than triangles, and a level has few distinct circle colours.
  static constexpr int kMaxCircle = 512;
  SDL_Texture* Circle(int diameter, SDL_Color color);

  // After a frame: keeps the cache within its budget.
  void EndFrame();
  uint64_t rasterisations() const { return rasterisations_; }
  uint64_t textRenders() const { return textRenders_; }

  // Rounds a pixel size up to the cache's size steps.
  static int QuantiseSize(float pixels);

 private:
  static bool Opaque(SDL_Surface* surface);
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  Entry* Find(const std::string& key);
  Entry& Insert(const std::string& key, SDL_Texture* texture, int w, int h);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<uint64_t, bool> failedArt_;
  size_t bytes_ = 0;
  struct Resized {
    int width = 0, height = 0;  // the size last asked for
    std::string key;            // the picture rasterised at a size that held
  };
  std::unordered_map<uint64_t, Resized> resized_;  // art drawn at exact sizes
  uint64_t frame_ = 1;
  SDL_Texture* disc_ = nullptr;
  uint64_t rasterisations_ = 0;
  uint64_t textRenders_ = 0;
};

}  // namespace dv
