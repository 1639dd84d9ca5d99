/*
 * Makes and caches the textures of one SDL renderer. A request builds a string key from what is
 * shown and its size, and Find returns the cached entry or the texture is made and passed to
 * Insert. Large SVG art may instead go to a background rasteriser while another picture of it is
 * shown; BeginFrame turns the finished surfaces into textures. EndFrame advances the frame number
 * that entries are stamped with and evicts old ones. The disc and the canvas live outside the
 * cache and its budget.
 */
#include "platform/render/RenderResources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/TextLayout.h"

namespace dv {

namespace {
// Longest side of rasterised SVG art. At four bytes a pixel a 4096 x 4096 picture takes 64 MiB of
// the 96 MiB budget.
constexpr int kMaxRaster = 4096;
// Smaller pictures rasterise in well under a millisecond: not worth a stale frame.
constexpr int kBackgroundPixels = 128 * 128;
constexpr int kDiscSize = 64;
}  // namespace

// Every pixel of the surface is fully opaque, its outer border aside.
bool RenderResources::Opaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  // Only pictures are worth it; a small sprite's border is part of its shape.
  if (surface->w < 64 || surface->h < 64) return false;
  // A surface that cannot be locked counts as not opaque: blending still draws it right, only
  // slower.
  if (SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  // The outermost pixels of a full-bleed picture are anti-aliased against nothing.
  for (int y = 1; y + 1 < surface->h && opaque; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 1; x + 1 < surface->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
      if (a != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

RenderResources::RenderResources(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
RenderResources::~RenderResources() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  if (disc_) SDL_DestroyTexture(disc_);
  if (canvas_) SDL_DestroyTexture(canvas_);
}

// A change of size destroys the old texture, so callers must ask again each time rather than keep
// the pointer. After a failure canvas_ is null and the next call tries again, but the error is
// logged only once.
SDL_Texture* RenderResources::Canvas(int width, int height) {
  if (canvas_ && canvasWidth_ == width && canvasHeight_ == height) return canvas_;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = width > 0 && height > 0 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
  canvasWidth_ = width;
  canvasHeight_ = height;
  if (!canvas_) {
    if (!canvasFailed_) Log::Error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                   " canvas texture: " + SDL_GetError());
    canvasFailed_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_BLEND);
  // Copied pixel for pixel: no filtering between its pixels.
  SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
  return canvas_;
}

int RenderResources::QuantiseSize(float pixels) {
  // Zero, negative sizes and NaN all end up as 1 here, so the logarithm below never sees them.
  if (!(pixels > 1)) return 1;
  if (pixels <= 16) return static_cast<int>(std::ceil(pixels));
  // Steps of 2^(1/4): at most about 19 % above the drawn size.
  double step = std::ceil(std::log2(pixels) * 4 - 1e-6) / 4;
  return std::min(kMaxRaster, static_cast<int>(std::ceil(std::exp2(step))));
}

RenderResources::Entry* RenderResources::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  // The stamp is what protects an entry from EndFrame, so lookups go through here.
  it->second.lastUsed = frame_;
  return &it->second;
}

// The key must not be cached yet: overwriting an entry would lose its texture and count its bytes
// twice. Callers try Find first.
RenderResources::Entry& RenderResources::Insert(const std::string& key, SDL_Texture* texture, int w, int h) {
  Entry& e = entries_[key];
  e.texture = texture;
  e.width = w;
  e.height = h;
  e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  e.lastUsed = frame_;
  bytes_ += e.bytes;
  return e;
}

SDL_Texture* RenderResources::Art(const ArtAsset& art, float drawnWidth, float drawnHeight, bool exact) {
  if (failedArt_.count(art.id)) return nullptr;
  int w = art.width, h = art.height;
  if (art.kind == ArtAsset::Kind::Svg) {
    auto exactly = [](float px) { return std::clamp(static_cast<int>(std::lround(std::fabs(px))), 1, kMaxRaster); };
    w = exact ? exactly(drawnWidth) : QuantiseSize(std::fabs(drawnWidth));
    h = exact ? exactly(drawnHeight) : QuantiseSize(std::fabs(drawnHeight));
  }
  std::string key = ArtKey(art.id, w, h);
  if (Entry* e = Find(key)) return e->texture;
  if (exact && art.kind == ArtAsset::Kind::Svg) {
    // While the drawn size keeps changing (a camera zoom), the last picture is shown
    // stretched; the art is rasterised again once its size holds for a frame.
    Size& asked = exactSize_[art.id];
    // The first request at a new size counts as changing, but without an earlier picture to show
    // it carries on and makes one.
    bool changing = asked.width != w || asked.height != h;
    asked = {w, h};
    if (changing)
      if (SDL_Texture* last = LastPicture(art.id)) return last;
  }
  if (background_ && art.kind == ArtAsset::Kind::Svg && w * h >= kBackgroundPixels) {
    SDL_Texture* shown = LastPicture(art.id);
    // Art appearing for the first time (a panel popping in) shows a small picture of
    // itself, made at once, until its own is ready; in a frame that loads a scene the
    // pictures are made at once instead, and exact art (a backdrop) is never blurred.
    if (!shown && !exact && !atOnce_) {
      // A 400 x 200 picture starts as 100 x 50. Rasterise records it as the last picture, so the
      // following calls find it through LastPicture.
      int pw = std::max(16, w / 4), ph = std::max(16, h / 4);
      shown = Rasterise(art, ArtKey(art.id, pw, ph), pw, ph);
    }
    if (shown) {
      std::string& requested = requested_[art.id];
      // Asked once per key: the same size drawn again while the work is under way adds no second
      // request.
      if (requested != key) {
        if (!rasteriser_) rasteriser_ = std::make_unique<ArtRasteriser>(&RenderResources::Opaque);
        rasteriser_->Request({art.id, key, art.path, art.bytes, w, h});
        requested = key;
      }
      return shown;
    }
  }
  return Rasterise(art, key, w, h);
}

std::string RenderResources::ArtKey(uint64_t art, int w, int h) {
  return "a" + std::to_string(art) + ":" + std::to_string(w) + "x" + std::to_string(h);
}

SDL_Texture* RenderResources::LastPicture(uint64_t art) {
  auto last = lastPicture_.find(art);
  if (last == lastPicture_.end()) return nullptr;
  // The recorded key can outlive its texture, which EndFrame may have evicted, hence the second
  // lookup.
  Entry* e = Find(last->second);
  return e ? e->texture : nullptr;
}

SDL_Texture* RenderResources::Rasterise(const ArtAsset& art, const std::string& key, int w, int h) {
  if (Entry* e = Find(key)) return e->texture;
  // SDL reads the art's bytes in place without copying them; they are needed only until the stream
  // is closed below.
  SDL_RWops* rw = SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()));
  SDL_Surface* surface = art.kind == ArtAsset::Kind::Svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  bool opaque = surface && Opaque(surface);
  SDL_Texture* texture = Picture(art.id, key, surface, opaque, art.path, surface ? nullptr : IMG_GetError());
  // Only SVG art is recorded, as a PNG has a single size and never needs a substitute.
  if (texture && art.kind == ArtAsset::Kind::Svg) lastPicture_[art.id] = key;
  return texture;
}

// Takes ownership of the surface, which may be null when loading failed; `error` then holds the
// reason. A null `error` means that a failure came from making the texture, so SDL's own message
// is used. Either failure marks the art as failed for good.
SDL_Texture* RenderResources::Picture(uint64_t art, const std::string& key, SDL_Surface* surface, bool opaque,
                                      const std::string& path, const char* error) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
  if (surface) SDL_FreeSurface(surface);
  if (!texture) {
    failedArt_[art] = true;
    Log::Error("art " + path + ": cannot be drawn: " + (error ? error : SDL_GetError()));
    return nullptr;
  }
  // Opaque art is copied, not blended: a backdrop then costs a plain copy.
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++rasterisations_;
  return Insert(key, texture, w, h).texture;
}

void RenderResources::BeginFrame() {
  if (!rasteriser_) return;
  rasteriser_->TakeFinished(finished_);
  for (ArtRasteriser::Done& d : finished_) {
    auto requested = requested_.find(d.art);
    // Erased only if this was the latest request; when a newer size has been asked for since, its
    // entry must stay or it would be requested again.
    if (requested != requested_.end() && requested->second == d.key) requested_.erase(requested);
    // The picture may have been made directly in the meantime. The surface is then freed here,
    // since Picture, which normally frees it, is not called.
    if (Find(d.key)) {
      if (d.surface) SDL_FreeSurface(d.surface);
      continue;
    }
    if (Picture(d.art, d.key, d.surface, d.opaque, d.path, d.surface ? nullptr : d.error.c_str()))
      lastPicture_[d.art] = d.key;
  }
  finished_.clear();
}

void RenderResources::FinishBackground() {
  if (!rasteriser_) return;
  rasteriser_->Drain();
  // Draining leaves the pictures with the rasteriser; this step turns them into textures.
  BeginFrame();
}

SDL_Texture* RenderResources::Text(const TextBlock& block, int& width, int& height) {
  // The prefix keeps text keys apart from art ("a") and circles ("c") in the shared map.
  return Text(block, "t" + block.Key(), width, height);
}

SDL_Texture* RenderResources::Text(const TextBlock& block, const std::string& key, int& width, int& height) {
  if (Entry* e = Find(key)) {
    width = e->width;
    height = e->height;
    return e->texture;
  }
  TextLayout layout = LayoutText(block);
  SDL_Surface* surface = RenderText(block, layout);
  if (!surface) {
    width = height = 0;
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++textRenders_;
  return Insert(key, texture, width, height).texture;
}

SDL_Texture* RenderResources::Disc() {
  if (disc_) return disc_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kDiscSize, kDiscSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  float r = kDiscSize / 2.0f;
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;  // 0 centre, 1 edge
      // Full alpha up to two thirds of the radius, then a straight fall to zero at the edge: d =
      // 0.9 gives 0.3.
      float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);    // solid core, soft rim
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a * 255));
    }
  disc_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (disc_) {
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(disc_, SDL_ScaleModeLinear);
  }
  return disc_;
}

SDL_Texture* RenderResources::Circle(int d, SDL_Color color) {
  if (d < 1 || d > kMaxCircle) return nullptr;
  char key[48];
  std::snprintf(key, sizeof key, "c%d:%02x%02x%02x%02x", d, color.r, color.g, color.b, color.a);
  if (Entry* e = Find(key)) return e->texture;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  float r = d / 2.0f;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      // The edge is one pixel wide, centred on the radius. For a diameter of 10, pixel centres
      // within 4.5 of the middle are solid, at 5 they get half the alpha, and from 5.5 none.
      float a = std::clamp(r - std::hypot(x + 0.5f - r, y + 0.5f - r) + 0.5f, 0.0f, 1.0f);
      px[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, color.r, color.g, color.b, static_cast<Uint8>(a * color.a + 0.5f));
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return Insert(key, t, d, d).texture;
}

// Nothing is evicted until the budget is passed; then the oldest entries go until three quarters
// of it, 72 MiB, is left. The gap avoids evicting a little every frame. If the last frame alone
// used more than that, the cache stays above it.
void RenderResources::EndFrame() {
  ++frame_;
  if (bytes_ <= kBudgetBytes) return;
  std::vector<std::pair<uint64_t, std::string>> byAge;
  for (auto& [key, e] : entries_)
    if (e.lastUsed + 1 < frame_) byAge.emplace_back(e.lastUsed, key);  // never what the last frame drew
  std::sort(byAge.begin(), byAge.end());
  for (auto& [age, key] : byAge) {
    if (bytes_ <= kBudgetBytes * 3 / 4) break;
    auto it = entries_.find(key);
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
}

}  // namespace dv
