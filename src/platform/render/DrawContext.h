#pragma once
#include <SDL.h>

#include <vector>

#include "platform/engine/Vector.h"
#include "platform/render/Bounds.h"

namespace dv {

class RenderResources;

SDL_Color ToSdlColor(Color c);
inline Uint8 ToByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

// What a renderer draws with during one frame: the camera's view mapped onto
// the play field's pixels (x right, y down), batched untextured triangles, and
// textured quads. Edges of filled shapes get a one-pixel soft fringe so that
// walls and droplets do not look jagged at phone size.
class DrawContext {
 public:
  DrawContext(SDL_Renderer* renderer, RenderResources& resources, Bounds view, Vector2 fieldPixels);

  SDL_Renderer* renderer() const { return renderer_; }
  RenderResources& resources() { return resources_; }
  const Bounds& view() const { return view_; }
  float pixelsPerUnit() const { return ppu_; }
  Vector2 ToPixel(Vector2 world) const { return {(world.x - view_.min.x) * ppu_, (view_.max.y - world.y) * ppu_}; }

  // --- untextured geometry, in pixels
  void Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color ca, SDL_Color cb, SDL_Color cc);
  void Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) { Triangle(a, b, c, color, color, color); }
  // A simple polygon with its triangulation (indices into points).
  void FillPolygon(const std::vector<Vector2>& points, const std::vector<int>& triangles, SDL_Color color);
  void FillCircle(Vector2 centre, float radius, SDL_Color color);
  // A band of the given width centred on a closed outline, with mitred corners.
  void StrokeOutline(const std::vector<Vector2>& points, float width, SDL_Color color);

  // --- textures (flushes the batch first, to keep drawing order)
  // `angle` is clockwise degrees on screen about `pivot`, given in pixels from the quad's top-left.
  void DrawTexture(SDL_Texture* texture, Vector2 topLeft, Vector2 size, float angle, Vector2 pivot,
                   SDL_RendererFlip flip, Color tint);

  void Flush();

 private:
  // Outward offsets of each corner for a fringe or band of `distance` pixels.
  void CornerOffsets(const std::vector<Vector2>& points, float distance, std::vector<Vector2>& out) const;
  void Fringe(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, SDL_Color color);

  SDL_Renderer* renderer_;
  RenderResources& resources_;
  Bounds view_;
  float ppu_;
  std::vector<SDL_Vertex> batch_;
  std::vector<Vector2> scratchA_, scratchB_, scratchC_;
};

}  // namespace dv
