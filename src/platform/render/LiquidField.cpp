/*
 * Builds a grid of summed drop values and reads it back between samples. Resize sets up the grid,
 * each Splat adds a bump and widens the touched span, and Clear zeroes just that span. Every write
 * to the samples must therefore be covered by touched_, or old liquid would stay into later
 * frames.
 */
#include "platform/render/LiquidField.h"

#include <algorithm>
#include <cmath>

namespace dv {

void LiquidField::Resize(int width, int height, int cell) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  cell = std::clamp(cell, 1, kMaxCell);
  // An unchanged size keeps the values as they are; a change drops them all, so resize before
  // splatting.
  if (width == width_ && height == height_ && cell == cell_) return;
  width_ = width;
  height_ = height;
  cell_ = cell;
  // Rounded up to whole cells, plus one for the far corner: width 10 with cell 4 gives 4 samples,
  // at 0, 4, 8 and 12.
  columns_ = width > 0 ? (width + cell - 1) / cell + 1 : 0;
  rows_ = height > 0 ? (height + cell - 1) / cell + 1 : 0;
  values_.assign(static_cast<size_t>(columns_) * rows_, 0.0f);
  touched_ = Span{};
}

void LiquidField::Splat(Vector2 centre, float radius, float reach) {
  if (!(radius > 0) || !(reach > 1) || columns_ == 0 || rows_ == 0) return;
  float r = radius * reach;
  float s = static_cast<float>(cell_);
  int i0 = std::max(0, static_cast<int>(std::ceil((centre.x - r) / s)));
  int i1 = std::min(columns_ - 1, static_cast<int>(std::floor((centre.x + r) / s)));
  int j0 = std::max(0, static_cast<int>(std::ceil((centre.y - r) / s)));
  int j1 = std::min(rows_ - 1, static_cast<int>(std::floor((centre.y + r) / s)));
  if (i0 > i1 || j0 > j1) return;
  // (1 - d²/r²)² is smooth and ends at r; dividing by its value at the lone radius puts that edge at 1.
  float edge = 1 - 1 / (reach * reach);
  // With reach 2, edge is 0.75 and scale about 1.78, so the centre holds 1.78 and a point at the
  // lone radius 0.75² * 1.78 = 1.
  float scale = 1 / (edge * edge);
  float inv = 1 / (r * r);
  for (int j = j0; j <= j1; ++j) {
    float dy = j * s - centre.y;
    float rest = 1 - dy * dy * inv;
    if (rest <= 0) continue;
    float* row = values_.data() + static_cast<size_t>(j) * columns_;
    // Only the chord of the circle on this row.
    float half = std::sqrt(rest) * r;
    int from = std::max(i0, static_cast<int>(std::ceil((centre.x - half) / s)));
    int to = std::min(i1, static_cast<int>(std::floor((centre.x + half) / s)));
    for (int i = from; i <= to; ++i) {
      float dx = i * s - centre.x;
      float q = rest - dx * dx * inv;
      // Rounding at the ends of the chord can leave q just below 0, and its square would still add
      // liquid.
      if (q > 0) row[i] += q * q * scale;
    }
  }
  if (touched_.empty()) {
    touched_ = {i0, j0, i1, j1};
  } else {
    touched_.i0 = std::min(touched_.i0, i0);
    touched_.j0 = std::min(touched_.j0, j0);
    touched_.i1 = std::max(touched_.i1, i1);
    touched_.j1 = std::max(touched_.j1, j1);
  }
}

void LiquidField::Clear() {
  if (touched_.empty()) return;
  for (int j = touched_.j0; j <= touched_.j1; ++j) {
    float* row = values_.data() + static_cast<size_t>(j) * columns_;
    std::fill(row + touched_.i0, row + touched_.i1 + 1, 0.0f);
  }
  touched_ = Span{};
}

float LiquidField::Sample(Vector2 pixel) const {
  if (columns_ < 2 || rows_ < 2) return 0;
  float u = pixel.x / cell_, v = pixel.y / cell_;
  if (u < 0 || v < 0 || u > columns_ - 1 || v > rows_ - 1) return 0;
  // On the far edge the last cell is used with weight 1, so i + 1 stays in the grid: with 4
  // columns, u = 3 gives i = 2 and tx = 1.
  int i = std::min(static_cast<int>(u), columns_ - 2), j = std::min(static_cast<int>(v), rows_ - 2);
  float tx = u - i, ty = v - j;
  float top = At(i, j) + (At(i + 1, j) - At(i, j)) * tx;
  float bottom = At(i, j + 1) + (At(i + 1, j + 1) - At(i, j + 1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace dv
