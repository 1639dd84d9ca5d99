#pragma once
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

// Draws a sprite at its object's pose: tinted, optionally mirrored about its pivot.
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  // Rasterised at exactly the size it is drawn, so the software renderer copies it
  // without stretching: for big art that never changes size (a backdrop).
  bool pixelExact = false;
  // Drawn without its object's turn: for round art lit from above (a drop of water
  // rolls, its highlight stays on top), and a turned copy costs the software
  // renderer several times an upright one.
  bool upright = false;

  Bounds bounds() const override;

 protected:
  void Draw(DrawContext& context) override;

 private:
  // The sprite's rectangle in the object's local space.
  void LocalRect(Vector2& min, Vector2& max) const;

  // The last bounds, for the transform version and local rectangle they were made from.
  struct CachedBounds {
    bool valid = false;
    uint32_t version = 0;
    Vector2 min, max;
    Bounds bounds;
  };
  mutable CachedBounds cached_;
};

}  // namespace dv
