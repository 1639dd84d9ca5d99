#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Vector.h"

namespace dv {

class RenderResources;

// Where frames are drawn: an SDL renderer and the rectangle of the play field
// inside its output (the whole output headless, a letterboxed 9:16 rectangle in
// a window). Textures made for the renderer live in its resources.
class RenderBackend {
 public:
  virtual ~RenderBackend();

  SDL_Renderer* renderer() const { return renderer_; }
  RenderResources& resources() { return *resources_; }
  // The play field within the output, in output pixels.
  SDL_Rect field() const { return field_; }
  Vector2 fieldSize() const { return {static_cast<float>(field_.w), static_cast<float>(field_.h)}; }

  // Before drawing: a window follows its current size here.
  virtual void BeginFrame() {}
  // A window draws and presents every frame; headless draws only when asked.
  virtual bool presentsEveryFrame() const = 0;
  virtual void Present() {}
  // Saves the play field as drawn last as a PNG; the reason when it cannot, else empty.
  std::string SavePng(const std::string& file);

  // The largest rectangle of the play field's aspect centred in an output.
  static SDL_Rect Letterbox(int width, int height);

 protected:
  RenderBackend();
  // Takes the renderer (destroyed with the back end) and makes its resources.
  void Attach(SDL_Renderer* renderer);
  void Detach();

  SDL_Rect field_{0, 0, 0, 0};

 private:
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderResources> resources_;
};

// Draws into a surface through SDL's software renderer: no window, no display,
// no video driver needed. Headless runs use a 720x1280 surface.
class HeadlessBackend : public RenderBackend {
 public:
  // Null (with the reason) when the surface or renderer cannot be made.
  static std::unique_ptr<HeadlessBackend> Create(int width, int height, std::string& error);
  ~HeadlessBackend() override;
  bool presentsEveryFrame() const override { return everyFrame_; }
  // Draw in every frame's render step, as a window does (to measure what a player's
  // frames cost); by default a headless surface is drawn only when asked.
  void SetDrawEveryFrame(bool every) { everyFrame_ = every; }
  SDL_Surface* surface() const { return surface_; }
  // The colour of one pixel of the field as drawn last (x right, y down).
  SDL_Color PixelAt(int x, int y) const;

 private:
  HeadlessBackend() = default;
  SDL_Surface* surface_ = nullptr;
  bool everyFrame_ = false;
};

}  // namespace dv
