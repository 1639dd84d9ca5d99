#pragma once
#include <SDL.h>

#include <vector>

#include "platform/ui/Affine2.h"

namespace dv {

class DrawContext;
class RenderResources;

// Draws UI geometry in local rect spaces mapped to the screen by an Affine2:
// textured or plain quads and fans batched per texture, rounded rectangles with
// soft edges, and a stack of clip rectangles. One painter lives as long as the UI
// layer, so its buffers are reused from frame to frame.
class UiPainter {
 public:
  // Texture coordinates are given y up (0,0 the image's bottom-left), like local space.
  void Begin(DrawContext& context);
  void End();

  DrawContext& context() { return *context_; }
  RenderResources& resources();
  float screenHeight() const { return screenHeight_; }

  void Quad(SDL_Texture* texture, const Affine2& world, const UiRect& local, const UiRect& uv, SDL_Color color);
  void Quad(const Affine2& world, const UiRect& local, SDL_Color color) {
    Quad(nullptr, world, local, {{0, 0}, {1, 1}}, color);
  }
  // A convex polygon in local space; its texture coordinates follow `uv` over `localBounds`.
  void Fan(SDL_Texture* texture, const Affine2& world, const Vector2* points, int count, const UiRect& localBounds,
           const UiRect& uv, SDL_Color color);
  // A filled rectangle with rounded corners (radius in local units) and a smooth edge.
  void RoundedRect(const Affine2& world, const UiRect& local, float radius, SDL_Color color);

  // Clips what follows to the screen bounds of a local rect (within the current clip).
  void PushClip(const Affine2& world, const UiRect& local);
  void PopClip();
  // The current clip in screen pixels, y down (the whole screen when nothing clips).
  SDL_Rect clip() const;
  void Flush();

 private:
  void FillFan(SDL_Color color);
  // An upright quad drawn as one copy (or a filled rectangle without texture).
  void Copy(SDL_Texture* texture, SDL_FPoint topLeft, SDL_FPoint bottomRight, const UiRect& uv, SDL_Color color);
  SDL_FPoint Pixel(Vector2 screen) const { return {screen.x, screenHeight_ - screen.y}; }
  void Use(SDL_Texture* texture);
  void ApplyClip();

  DrawContext* context_ = nullptr;
  float screenHeight_ = 0;
  float screenWidth_ = 0;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> batch_;
  std::vector<SDL_Rect> clips_;
  std::vector<Vector2> outline_;
  std::vector<int> triangles_;
};

}  // namespace dv
