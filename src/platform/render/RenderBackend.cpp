/*
 * Holds an SDL renderer together with the textures made for it, fits the play field into an
 * output, and reads drawn pixels back. A derived back end passes its renderer to Attach and sets
 * field_, which SavePng needs to be non-empty. Detach has to run before the thing the renderer
 * draws into is freed, as HeadlessBackend does with its surface.
 */
#include "platform/render/RenderBackend.h"

#include <SDL_image.h>

#include <cmath>
#include <vector>

#include "platform/render/RenderResources.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlLibraries.h"

namespace dv {

RenderBackend::RenderBackend() = default;

// A derived destructor may have called Detach already; the second call then finds nothing to
// release.
RenderBackend::~RenderBackend() { Detach(); }

void RenderBackend::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  resources_ = std::make_unique<RenderResources>(renderer);
}

void RenderBackend::Detach() {
  resources_.reset();  // textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

// An output wider than the field keeps its height and gets bars at the sides; any other keeps its
// width. With a 9:16 field, 1000x1280 gives a rectangle 720 wide starting at x = 140.
SDL_Rect RenderBackend::Letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  int w = width, h = height;
  if (static_cast<float>(width) / height > RenderSystem::kFieldAspect)
    w = static_cast<int>(std::lround(height * RenderSystem::kFieldAspect));
  else
    h = static_cast<int>(std::lround(width / RenderSystem::kFieldAspect));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

std::string RenderBackend::SavePng(const std::string& file) {
  if (!renderer_ || field_.w <= 0 || field_.h <= 0) return "nothing has been drawn";
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, field_.w, field_.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return std::string("cannot make an image: ") + SDL_GetError();
  // The read rectangle is in output pixels, outside any viewport.
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  int read = SDL_RenderReadPixels(renderer_, &field_, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
  // Restored before the result is looked at, so a failed read leaves the viewport as it was too.
  SDL_RenderSetViewport(renderer_, &viewport);
  std::string problem;
  if (read != 0) {
    problem = std::string("cannot read the frame: ") + SDL_GetError();
  } else {
    // A screenshot is opaque like the screen it shows.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    auto* px = static_cast<Uint32*>(shot->pixels);
    // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels and
    // not by the width.
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) px[y * (shot->pitch / 4) + x] |= 0xff000000u;
    if (IMG_SavePNG(shot, file.c_str()) != 0) problem = std::string("cannot be written: ") + IMG_GetError();
  }
  SDL_FreeSurface(shot);
  return problem;
}

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(int width, int height, std::string& error) {
  SdlLibraries::EnsureImage();
  // From here on each early return lets this pointer's destructor free whatever was made so far.
  std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!b->surface_) {
    error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
            " surface: " + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(b->surface_);
  if (!r) {
    error = std::string("cannot make the software renderer: ") + SDL_GetError();
    return nullptr;
  }
  b->Attach(r);
  b->field_ = {0, 0, width, height};
  return b;
}

HeadlessBackend::~HeadlessBackend() {
  // The software renderer draws into surface_, so it must go first; the base destructor would run
  // only after the surface was freed.
  Detach();
  if (surface_) SDL_FreeSurface(surface_);
}

// Coordinates outside the surface give transparent black.
SDL_Color HeadlessBackend::PixelAt(int x, int y) const {
  SDL_Color c{0, 0, 0, 0};
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
  Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
  SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace dv
