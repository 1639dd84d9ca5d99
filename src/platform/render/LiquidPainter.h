#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

class LiquidField;
struct LiquidStyle;

// Turns a liquid field into the pixels of one group's look. The colours are worked
// out at the field's samples (body darkening with depth below the surface, the
// surface band, the rim, the texture); every screen pixel then interpolates the
// field and the colours between its four samples and takes a soft edge where the
// field crosses 1. Only horizontal strips that hold liquid are written and shown.
// Its buffers are kept between frames and grow only with the field.
class LiquidPainter {
 public:
  // Where the field lies in the world, and when.
  struct Placement {
    Vector2 worldTopLeft;  // the world point at pixel (0, 0)
    float pixelsPerUnit = 1;
    double time = 0;
    // How steeply the field falls at a lone drop's edge, per pixel (LiquidField::EdgeSlope).
    float edgeSlope = 0.1f;
  };

  // Colours what the field's drops touched; false when no pixel shows liquid.
  bool Shade(const LiquidField& field, const LiquidStyle& style, const Placement& placement);
  // The rectangle around the strips, in field pixels.
  const SDL_Rect& area() const { return area_; }
  // Parts of the area that hold liquid: the only pixels Write fills.
  const std::vector<SDL_Rect>& strips() const { return strips_; }
  // Writes the strips as ARGB8888 (straight alpha) into memory that holds area(),
  // starting at its top-left pixel, `pitch` bytes a row.
  void Write(const LiquidField& field, void* pixels, int pitch);

 private:
  // Grid rows per strip: narrow enough to follow a sloping stream, few enough to copy cheaply.
  static constexpr int kStripRows = 4;

#if defined(__SSE2__)
  void Cell4(uint32_t* out, uint32_t k0, uint32_t k1, float f0, float f1, bool solid) const;
#endif

  std::vector<uint32_t> colour_;                   // per sample: ARGB, the opacity in A
  std::vector<uint8_t> inside_;                    // per sample: at or above lo_
  std::vector<float> depth_;                       // per column: pixels below the surface, < 0 outside
  std::vector<float> bandAt_, glintAt_;            // per column: the band's depth and glint under the waves
  std::vector<uint8_t> columnUsed_, rowUsed_;      // holding liquid, within one strip / in the whole row
  std::vector<float> lerpF_;                       // one pixel row between two sample rows
  std::vector<uint32_t> lerpC_;
  std::vector<SDL_Rect> strips_;
  SDL_Rect area_{0, 0, 0, 0};
  float sharp_ = 1, lo_ = 0.5f;
};

}  // namespace dv
