#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/ArtAsset.h"
#include "platform/render/ArtRasteriser.h"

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

  // A streaming texture (ARGB8888, blended) for pixels made on the CPU, kept between
  // frames and remade only when the size changes. Null (logged once) when it cannot be made.
  SDL_Texture* Canvas(int width, int height);

  // Art needed again at a new size, once it has a picture, is rasterised on a thread
  // of its own while the old picture is shown (a window's frames must not stall).
  // Off by default, so that headless frames show exactly what they asked for.
  void SetRasteriseInBackground(bool on) { background_ = on; }
  bool rasterisesInBackground() const { return background_; }
  // For a frame that may take longer (it loads a scene): art new to the cache is
  // rasterised at once rather than shown small first.
  void SetRasteriseAtOnce(bool on) { atOnce_ = on; }
  // Before a frame: takes in the pictures finished in the background.
  void BeginFrame();
  // Finishes every background picture now (a capture shows the frame as asked for).
  void FinishBackground();
  // After a frame: keeps the cache within its budget.
  void EndFrame();
  // Counts frames: the same from BeginFrame to EndFrame.
  uint64_t frame() const { return frame_; }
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
  struct Size {
    int width = 0, height = 0;
  };
  std::unordered_map<uint64_t, Size> exactSize_;  // the size exact art was last asked at
  // The last picture made of each SVG art, shown while a new size is rasterised.
  std::unordered_map<uint64_t, std::string> lastPicture_;
  std::unordered_map<uint64_t, std::string> requested_;  // the picture asked of the background, per art
  bool background_ = false;
  bool atOnce_ = false;
  std::unique_ptr<ArtRasteriser> rasteriser_;
  std::vector<ArtRasteriser::Done> finished_;
  static std::string ArtKey(uint64_t art, int w, int h);
  // The last picture made of the art, while it is still cached; else null.
  SDL_Texture* LastPicture(uint64_t art);
  // Rasterises the art at this size now (or finds it made) and keeps it.
  SDL_Texture* Rasterise(const ArtAsset& art, const std::string& key, int w, int h);
  // Makes the texture of a rasterised picture (freeing the surface) and keeps it.
  SDL_Texture* Picture(uint64_t art, const std::string& key, SDL_Surface* surface, bool opaque,
                       const std::string& path, const char* error);
  uint64_t frame_ = 1;
  SDL_Texture* disc_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  bool canvasFailed_ = false;
  uint64_t rasterisations_ = 0;
  uint64_t textRenders_ = 0;
};

}  // namespace dv
