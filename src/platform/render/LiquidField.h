#pragma once
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

// How much liquid covers each point of the play field, sampled every `cell` screen
// pixels (a sample at each cell corner). Drops are splatted into it as smooth
// bumps that add up; the shape of the liquid is where the sum reaches 1, so a
// lone drop is a disc of its radius and neighbours that reach each other merge
// into one body. The buffers are kept between frames and only the samples a
// frame touched are cleared after it.
class LiquidField {
 public:
  static constexpr int kMaxCell = 16;
  // Samples for a play field of width x height pixels; reallocates only when the size changes.
  void Resize(int width, int height, int cell);
  int width() const { return width_; }
  int height() const { return height_; }
  int cell() const { return cell_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Adds a drop at `centre` (pixels, y down) that alone covers a disc of `radius`
  // pixels and pulls on its neighbours out to `reach` times that (reach > 1).
  void Splat(Vector2 centre, float radius, float reach);
  // The inclusive range of samples touched since the last Clear; empty when none.
  struct Span {
    int i0 = 1, j0 = 1, i1 = 0, j1 = 0;
    bool empty() const { return i0 > i1 || j0 > j1; }
  };
  const Span& touched() const { return touched_; }
  // Zeroes what was touched.
  void Clear();

  float At(int i, int j) const { return values_[static_cast<size_t>(j) * columns_ + i]; }
  const float* Row(int j) const { return values_.data() + static_cast<size_t>(j) * columns_; }
  // The value at a pixel, interpolated between the samples as it is drawn; 0 outside the field.
  float Sample(Vector2 pixel) const;
  bool Covers(Vector2 pixel) const { return Sample(pixel) >= 1; }
  // How steeply a lone drop's value falls at its edge, per pixel: sets how soft the drawn edge is.
  static float EdgeSlope(float radius, float reach) { return 4 / (radius * (reach * reach - 1)); }

 private:
  int width_ = 0, height_ = 0, cell_ = 1, columns_ = 0, rows_ = 0;
  std::vector<float> values_;
  Span touched_;
};

}  // namespace dv
