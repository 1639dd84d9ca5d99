#include "platform/render/LiquidPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/LiquidField.h"
#include "platform/render/LiquidStyle.h"

namespace dv {

namespace {

constexpr float kTwoPi = 6.2831853f;
using Pattern = LiquidStyle::Pattern;

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Smooth with the reciprocal of the range made beforehand: the shading runs per sample.
inline float Ramp(float x, float e0, float inverse) {
  float t = std::clamp((x - e0) * inverse, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A tile lookup without floor(): the offset keeps coordinates positive over a world
// far larger than any level, and is a whole number of tiles.
inline float Tile(const LiquidStyle& style, float u, float v) {
  constexpr float kOffset = 1024.0f * LiquidStyle::kTile;
  constexpr int kMask = LiquidStyle::kTile - 1;
  int x = static_cast<int>(u * LiquidStyle::kTile + kOffset) & kMask, y = static_cast<int>(v * LiquidStyle::kTile + kOffset) & kMask;
  return style.tile[static_cast<size_t>(y) * LiquidStyle::kTile + x];
}

struct Rgb {
  float r, g, b;
};
Rgb Of(Color c) { return {c.r, c.g, c.b}; }
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// How much of a bubble shows at a world point: now and then one swells in its cell
// of the body, its rim catching the light, and pops.
float Bubble(float wx, float wy, float size, float share, float t) {
  float bx = wx / size, by = wy / size;
  int cx = static_cast<int>(std::floor(bx)), cy = static_cast<int>(std::floor(by));
  auto hash = [&](uint32_t seed) {
    return LiquidStyle::Unit01(LiquidStyle::Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed));
  };
  if (hash(91) >= share) return 0;
  float period = 2.6f + 1.4f * hash(93);
  float age = t / period + hash(92);
  age -= std::floor(age);
  constexpr float kLife = 0.5f;
  if (age >= kLife) return 0;
  float grown = age / kLife;
  float ox = cx + 0.3f + 0.4f * hash(94), oy = cy + 0.3f + 0.4f * hash(95);
  float d = std::hypot(bx - ox, by - oy);
  float r = 0.12f + 0.16f * grown;
  float ring = Smooth(r * 0.35f, r * 0.8f, d) * (1 - Smooth(r * 0.8f, r, d));
  float fade = grown * grown;
  return ring * (1 - fade * fade);
}

template <class T>
void Fit(std::vector<T>& v, size_t n) {
  if (v.size() != n) v.assign(n, T{});
}

uint32_t Byte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
// A colour already within 0..1, as every blend of the style's colours is.
inline uint32_t Pack(float a, Rgb c) {
  return static_cast<uint32_t>(a * 255 + 0.5f) << 24 | static_cast<uint32_t>(c.r * 255 + 0.5f) << 16 |
         static_cast<uint32_t>(c.g * 255 + 0.5f) << 8 | static_cast<uint32_t>(c.b * 255 + 0.5f);
}

// Blends two ARGB8888 colours, w of 256 towards b: two channels at a time, each in
// 16 bits of room.
inline uint32_t LerpPacked(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t ag = (((a >> 8) & 0xFF00FFu) * (256 - w) + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

#if defined(__SSE2__)
// The four pixels of a cell of the usual size at once: colours blended in 128ths, two
// pixels to a register, and the soft edge scaling their alpha.
void LiquidPainter::Cell4(uint32_t* out, uint32_t k0, uint32_t k1, float f0, float f1, bool solid) const {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(k0)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(k1)), zero);
  const __m128i a2 = _mm_unpacklo_epi64(a, a), d = _mm_unpacklo_epi64(_mm_sub_epi16(b, a), _mm_sub_epi16(b, a));
  // Pixel centres at 1/8, 3/8, 5/8 and 7/8 of the cell.
  const __m128i w01 = _mm_set_epi16(48, 48, 48, 48, 16, 16, 16, 16), w23 = _mm_set_epi16(112, 112, 112, 112, 80, 80, 80, 80);
  const __m128i lo = _mm_add_epi16(a2, _mm_srai_epi16(_mm_mullo_epi16(d, w01), 7));
  const __m128i hi = _mm_add_epi16(a2, _mm_srai_epi16(_mm_mullo_epi16(d, w23), 7));
  __m128i px = _mm_packus_epi16(lo, hi);
  if (!solid) {
    const __m128 t = _mm_set_ps(0.875f, 0.625f, 0.375f, 0.125f);
    __m128 f = _mm_add_ps(_mm_set1_ps(f0), _mm_mul_ps(_mm_set1_ps(f1 - f0), t));
    __m128 e = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(f, _mm_set1_ps(1)), _mm_set1_ps(sharp_)), _mm_set1_ps(0.5f));
    e = _mm_min_ps(_mm_max_ps(e, _mm_setzero_ps()), _mm_set1_ps(1));
    const __m128i e256 = _mm_cvttps_epi32(_mm_mul_ps(e, _mm_set1_ps(256)));
    // alpha * edge fits 16 bits, and the upper half of each lane is 0 * 0.
    const __m128i alpha = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(px, 24), e256), 8);
    px = _mm_or_si128(_mm_and_si128(px, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(alpha, 24));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), px);
}
#endif

bool LiquidPainter::Shade(const LiquidField& field, const LiquidStyle& style, const Placement& place) {
  strips_.clear();
  area_ = {0, 0, 0, 0};
  const LiquidField::Span& span = field.touched();
  if (span.empty()) return false;
  const int cols = field.columns(), rows = field.rows(), s = field.cell();
  const size_t samples = static_cast<size_t>(cols) * rows;
  Fit(colour_, samples);
  Fit(inside_, samples);
  for (auto* v : {&depth_, &bandAt_, &glintAt_, &lerpF_}) Fit(*v, cols);
  Fit(lerpC_, cols);
  Fit(columnUsed_, cols);
  Fit(rowUsed_, rows);

  // The edge ramp spans `edge` pixels of a lone drop; bodies of many drops rise more steeply, so theirs is crisper.
  sharp_ = 1 / (style.edge * std::max(place.edgeSlope, 1e-4f));
  lo_ = std::max(0.05f, 1 - 0.5f / sharp_);
  // One sample of margin: pixels next to the touched samples interpolate towards them.
  const int i0 = std::max(0, span.i0 - 1), i1 = std::min(cols - 1, span.i1 + 1);
  const int j0 = std::max(0, span.j0 - 1), j1 = std::min(rows - 1, span.j1 + 1);
  const float ppu = place.pixelsPerUnit, step = s / ppu;
  // Patterns repeat within the hour; float time keeps its precision that long.
  const float t = static_cast<float>(std::fmod(place.time, 3600.0));
  const float scale = style.patternScale, speed = style.patternSpeed, strength = style.patternStrength;
  const Rgb body = Of(style.body), deep = Of(style.deep), surface = Of(style.surface), rim = Of(style.rim),
            mark = Of(style.patternColor);
  const float rimPx = style.rimWidth * ppu, band = style.band;
  const bool waves = style.pattern == Pattern::WAVES;
  const bool tiled = !style.tile.empty();
  const uint32_t outside = Byte(style.opacity) << 24 | Byte(rim.r) << 16 | Byte(rim.g) << 8 | Byte(rim.b);

  // Per column: the band's depth, which the waves lift and lower, and the glint's strength,
  // broken where the two waves cancel.
  for (int i = i0; i <= i1; ++i) {
    depth_[i] = -1;
    bandAt_[i] = band;
    glintAt_[i] = 0;
    if (!waves) continue;
    float wx = place.worldTopLeft.x + i * step;
    float a = std::sin(kTwoPi * (wx / scale - t * speed));
    float b = std::sin(kTwoPi * (wx / (scale * 0.43f) + t * speed * 1.37f) + 1.7f);
    bandAt_[i] = band * (1 + 0.35f * a);
    glintAt_[i] = Smooth(-0.1f, 0.8f, 0.6f * a + 0.4f * b) * strength;
  }
  const float invPpu = 1 / ppu, invDepth = 1 / style.depth, invRim = rimPx > 0 ? 1 / rimPx : 0;
  const float invGlint = band > 0 ? 1 / (band * 0.26f) : 0, invScale = 1 / scale, invScale2 = 1 / (scale * 0.53f);
  const float half = 1.0f / (2 * s);
  bool any = false;
  for (int j = j0; j <= j1; ++j) {
    const float* row = field.Row(j);
    const float* up = j > 0 ? field.Row(j - 1) : nullptr;
    const float* down = j + 1 < rows ? field.Row(j + 1) : nullptr;
    const float wy = place.worldTopLeft.y - j * step;
    const size_t base = static_cast<size_t>(j) * cols;
    bool used = false;
    for (int i = i0; i <= i1; ++i) {
      const float f = row[i];
      // Depth below the surface straight above, from where the field crossed 1 between
      // samples. A shallow dip inside a body (still above lo) does not start a new surface.
      float& d = depth_[i];
      if (f >= 1)
        d = d < 0 ? s * (f - 1) / (f - (up ? up[i] : 0)) : d + s;
      else if (f < lo_ || d < 0)
        d = -1;
      else
        d += s;
      const size_t k = base + i;
      inside_[k] = f >= lo_;
      if (f < lo_) {
        colour_[k] = outside;
        continue;
      }
      used = true;
      float a = style.opacity;
      const float dw = std::max(d, 0.0f) * invPpu;
      const float gx = (row[std::min(i + 1, cols - 1)] - row[std::max(i - 1, 0)]) * half;
      const float gy = ((down ? down[i] : 0) - (up ? up[i] : 0)) * half;
      // Distance to the nearest edge, from the value over its slope; the slope's
      // direction says whether the edge faces up (lit) or down (in shade).
      const float inverseSlope = 1 / std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
      const float toEdge = f > 1 ? (f - 1) * inverseSlope : 0;
      const float wx = place.worldTopLeft.x + i * step;
      Rgb c = Mix(body, deep, Ramp(dw, 0, invDepth));
      const float limit = bandAt_[i];
      if (limit > 0) c = Mix(c, surface, 1 - Ramp(dw, limit * 0.55f, 1 / (limit * 0.45f)));
      if (waves) {
        if (dw < band * 1.6f) {
          float u = (dw - band * 0.32f) * invGlint;
          c = Mix(c, mark, std::exp(-u * u) * glintAt_[i]);
        }
      } else if (tiled && style.pattern == Pattern::CRUST) {
        c = Mix(c, mark, Tile(style, wx * invScale + t * speed * 0.12f, wy * invScale + t * speed * 0.05f) * strength);
      } else if (tiled && style.pattern == Pattern::CLOUD) {
        // Two layers drifting apart make the puffs churn rather than slide.
        float n = 0.65f * Tile(style, wx * invScale + t * speed, wy * invScale) +
                  0.35f * Tile(style, wx * invScale2 - t * speed * 0.7f + 0.37f, wy * invScale2 + t * speed * 0.3f);
        c = Mix(c, mark, n * strength);
        a *= 1 - strength * 0.35f * (1 - n);
      }
      if (style.bubbles > 0 && dw > band && toEdge > rimPx * 2)
        c = Mix(c, mark, Bubble(wx, wy, scale * 0.3f, style.bubbles, t) * 0.9f);
      if (rimPx > 0 && toEdge < rimPx)
        c = Mix(c, Mix(deep, rim, Ramp(gy * inverseSlope, -0.6f, 1 / 1.1f)), 1 - Ramp(toEdge, 0, invRim));
      colour_[k] = Pack(a, c);
    }
    rowUsed_[j] = used;
    any |= used;
  }
  if (!any) return false;

  // A pixel row y is drawn from sample rows y/s and y/s + 1, and a pixel column likewise:
  // a strip of pixel rows [J s, (J + n) s) needs sample rows J..J + n, and a sample column
  // that holds liquid shows in the pixels of the cells on both sides of it. Runs of
  // columns with liquid close together share a strip.
  const int width = field.width(), height = field.height();
  constexpr int kGap = 3;  // empty columns that still do not split a strip
  for (int band0 = j0; band0 <= j1; band0 += kStripRows) {
    const int band1 = std::min(band0 + kStripRows, j1);
    bool usedBand = false;
    for (int j = band0; j <= band1; ++j) usedBand |= rowUsed_[j] != 0;
    if (!usedBand) continue;
    for (int i = i0; i <= i1; ++i) {
      uint8_t used = 0;
      for (int j = band0; j <= band1; ++j) used |= inside_[static_cast<size_t>(j) * cols + i];
      columnUsed_[i] = used;
    }
    const int y0 = band0 * s, y1 = std::min(height, (band0 + kStripRows) * s);
    int runStart = -1, runEnd = -1;
    auto flush = [&] {
      int x0 = std::max(0, (runStart - 1) * s), x1 = std::min(width, (runEnd + 1) * s);
      if (x1 > x0 && y1 > y0) strips_.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (int i = i0; i <= i1; ++i) {
      if (!columnUsed_[i]) continue;
      if (runStart >= 0 && i - runEnd > kGap) {
        flush();
        runStart = -1;
      }
      if (runStart < 0) runStart = i;
      runEnd = i;
    }
    if (runStart >= 0) flush();
  }
  if (strips_.empty()) return false;
  int ax0 = INT_MAX, ay0 = INT_MAX, ax1 = 0, ay1 = 0;
  for (const SDL_Rect& r : strips_) {
    ax0 = std::min(ax0, r.x);
    ay0 = std::min(ay0, r.y);
    ax1 = std::max(ax1, r.x + r.w);
    ay1 = std::max(ay1, r.y + r.h);
  }
  area_ = {ax0, ay0, ax1 - ax0, ay1 - ay0};
  return true;
}

void LiquidPainter::Write(const LiquidField& field, void* pixels, int pitch) {
  const int s = field.cell(), cols = field.columns();
  // Where each pixel of a cell sits between its two samples, in 256ths.
  uint32_t within[LiquidField::kMaxCell];
  float withinF[LiquidField::kMaxCell];
  for (int x = 0; x < s; ++x) {
    withinF[x] = (x + 0.5f) / s;
    within[x] = static_cast<uint32_t>(withinF[x] * 256 + 0.5f);
  }
  // Above `hi` every pixel between two samples is solid; below lo_ every one is clear.
  const float hi = 1 + 0.5f / sharp_;
  for (const SDL_Rect& strip : strips_) {
    const int c0 = strip.x / s, c1 = std::min(cols - 1, (strip.x + strip.w - 1) / s + 1);
    for (int y = strip.y; y < strip.y + strip.h; ++y) {
      const int j = y / s;
      const float ty = withinF[y - j * s];
      const uint32_t wy = within[y - j * s];
      // Unaliased, so that the compiler may do several columns at once.
      const float* __restrict fa = field.Row(j);
      const float* __restrict fb = field.Row(j + 1);
      const uint32_t* __restrict ca = colour_.data() + static_cast<size_t>(j) * cols;
      const uint32_t* __restrict cb = ca + cols;
      float* __restrict rowF = lerpF_.data();
      uint32_t* __restrict rowC = lerpC_.data();
      for (int c = c0; c <= c1; ++c) {
        rowF[c] = fa[c] + (fb[c] - fa[c]) * ty;
        rowC[c] = LerpPacked(ca[c], cb[c], wy);
      }
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y - area_.y) * pitch) +
                  (strip.x - area_.x);
      int x = strip.x;
      const int end = strip.x + strip.w;
      while (x < end) {
        const int c = x / s;
        const int blockEnd = std::min(end, (c + 1) * s);
        const float f0 = lerpF_[c], f1 = lerpF_[c + 1];
        const uint32_t k0 = lerpC_[c], k1 = lerpC_[c + 1];
        if (f0 < lo_ && f1 < lo_) {
          std::memset(out, 0, sizeof(uint32_t) * (blockEnd - x));
          out += blockEnd - x;
          x = blockEnd;
#if defined(__SSE2__)
        } else if (s == 4 && blockEnd - x == 4) {
          Cell4(out, k0, k1, f0, f1, f0 >= hi && f1 >= hi);
          out += 4;
          x += 4;
#endif
        } else if (f0 >= hi && f1 >= hi) {
          for (; x < blockEnd; ++x) *out++ = LerpPacked(k0, k1, within[x - c * s]);
        } else {
          const float df = f1 - f0;
          for (; x < blockEnd; ++x) {
            const int at = x - c * s;
            const float edge = (f0 + df * withinF[at] - 1) * sharp_ + 0.5f;
            if (edge <= 0) {
              *out++ = 0;
              continue;
            }
            const uint32_t k = LerpPacked(k0, k1, within[at]);
            const uint32_t e = edge >= 1 ? 256 : static_cast<uint32_t>(edge * 256);
            *out++ = (((k >> 24) * e) >> 8) << 24 | (k & 0xFFFFFFu);
          }
        }
      }
    }
  }
}

}  // namespace dv
