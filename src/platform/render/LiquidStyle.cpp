/*
 * Reads a liquid's look from JSON and makes the repeating texture its pattern needs. FromText
 * checks every key against tables that point into the new style, then MakeTile fills the tile with
 * Cracks or Clouds. Both draw on the same integer hash over wrapped grid cells, so a tile joins
 * itself at its borders and comes out the same on each load. Bad input ends in a LoadError that
 * names the path, and no half-read style is returned.
 */
#include "platform/render/LiquidStyle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/engine/AuthoringJson.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/LoadError.h"

namespace dv {

namespace {

using Json = nlohmann::json;
using Pattern = LiquidStyle::Pattern;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) { return LiquidStyle::Hash(x, y, seed); }
float Unit01(uint32_t h) { return LiquidStyle::Unit01(h); }

// Rises from 0 at e0 to 1 at e1 with flat ends; e0 and e1 must differ, since their difference is
// the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Plates of a jittered grid of cells that wraps at `cells`: 1 on the seams between
// neighbouring plates, falling off inside them, where each plate has a faint glow of its own.
void Cracks(std::vector<float>& out, int cells) {
  const int n = LiquidStyle::kTile;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The pixel's centre in cell units, so the whole tile spans 0..cells on both axes.
      float px = (x + 0.5f) * cells / n, py = (y + 0.5f) * cells / n;
      int cx = static_cast<int>(px), cy = static_cast<int>(py);
      float f1 = 1e9f, f2 = 1e9f, glow = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int gx = cx + dx, gy = cy + dy;
          // Only the hash sees the wrapped cell; the distance below uses the unwrapped one. With 4
          // cells, column -1 takes the plate point of column 3 but places it just left of the
          // tile, which is what makes the borders match.
          uint32_t wx = static_cast<uint32_t>((gx % cells + cells) % cells);
          uint32_t wy = static_cast<uint32_t>((gy % cells + cells) % cells);
          float sx = gx + 0.15f + 0.7f * Unit01(Hash(wx, wy, 11));
          float sy = gy + 0.15f + 0.7f * Unit01(Hash(wx, wy, 23));
          float d = std::hypot(sx - px, sy - py);
          if (d < f1) {
            // The old nearest distance has to move to f2 before f1 is overwritten, or the second
            // nearest would be lost.
            f2 = f1;
            f1 = d;
            glow = Unit01(Hash(wx, wy, 37));
          } else if (d < f2) {
            f2 = d;
          }
        }
      // Zero where the two nearest plate points are equally far, which is the line between their
      // plates; it grows towards a plate's middle.
      float seam = f2 - f1;
      // A seam of 0 gives 1, and from 0.28 on just the plate's own glow is left, weighted by 0.3
      // and gone at 0.6 cells from its point.
      out[y * n + x] = std::max(1 - Smooth(0.0f, 0.28f, seam), 0.3f * glow * (1 - Smooth(0.0f, 0.6f, f1)));
    }
}

// Value noise over a grid that wraps at `cells`, smoothly interpolated.
float Noise(float px, float py, int cells, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
  float tx = px - x0, ty = py - y0;
  // Easing the fractions flattens the slope at the grid lines, where straight interpolation would
  // show creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int x, int y) {
    // Adding cells before the second % brings negative indices into range, and index `cells` reads
    // the same value as index 0.
    return Unit01(Hash(static_cast<uint32_t>((x % cells + cells) % cells),
                       static_cast<uint32_t>((y % cells + cells) % cells), seed));
  };
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

void Clouds(std::vector<float>& out) {
  const int n = LiquidStyle::kTile;
  float lo = 1e9f, hi = -1e9f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      float value = 0, weight = 0, amplitude = 1;
      // Grids of 3, 6 and 12 cells weigh 1, 0.5 and 0.25. Each count is whole, so every layer
      // wraps at the tile's border, and so does their sum.
      for (int octave = 0, cells = 3; octave < 3; ++octave, cells *= 2, amplitude *= 0.5f) {
        value += amplitude * Noise(u * cells, v * cells, cells, 40 + octave);
        weight += amplitude;
      }
      value /= weight;
      out[y * n + x] = value;
      lo = std::min(lo, value);
      hi = std::max(hi, value);
    }
  // Stretched to the whole range, so that its strength means the same for any seed.
  for (float& v : out) v = hi > lo ? (v - lo) / (hi - lo) : 0.5f;
}

std::string Plain(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

float Number(const Json& j, const std::string& path, const std::string& key, float lo, float hi) {
  // is_number comes first because get<double> throws the JSON library's own error on other types,
  // without the path and key. Values out of range are refused, not clamped as colours are.
  if (!j.is_number() || !(j.get<double>() >= lo && j.get<double>() <= hi))
    throw LoadError(path + ": " + key + ": expected a number in " + Plain(lo) + ".." + Plain(hi));
  return j.get<float>();
}

}  // namespace

uint32_t LiquidStyle::Hash(uint32_t x, uint32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the result is the same on every platform.
  // LiquidPainter places its bubbles with this hash too, so changing a constant changes both the
  // tiles and the bubbles.
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// NONE and WAVES leave the tile empty, and the painter looks up a tile only when there is one.
std::vector<float> LiquidStyle::MakeTile(Pattern pattern) {
  std::vector<float> tile;
  if (pattern == Pattern::CRUST) {
    tile.resize(kTile * kTile);
    Cracks(tile, 4);
  } else if (pattern == Pattern::CLOUD) {
    tile.resize(kTile * kTile);
    Clouds(tile);
  }
  return tile;
}

std::shared_ptr<LiquidStyle> LiquidStyle::FromText(const std::string& text, const std::string& path) {
  Json doc = AuthoringJson::Parse(text, path);
  if (!doc.is_object()) throw LoadError(path + ": expected an object of a liquid's look");
  auto s = std::make_shared<LiquidStyle>();
  // The pointers lead straight into the new style, so a key missing from the text keeps that
  // member's default.
  const std::pair<const char*, Color*> colours[] = {{"body", &s->body},       {"deep", &s->deep},
                                                    {"surface", &s->surface}, {"rim", &s->rim},
                                                    {"patternColor", &s->patternColor}};
  struct Range {
    const char* key;
    float* value;
    float lo, hi;
  };
  // The lower limits above 0 matter: the painter divides by depth, patternScale and edge, and
  // LiquidField needs a reach above 1 for its edge value and slope.
  const Range numbers[] = {{"depth", &s->depth, 0.01f, 100},       {"band", &s->band, 0, 10},
                           {"rimWidth", &s->rimWidth, 0, 10},      {"opacity", &s->opacity, 0, 1},
                           {"patternScale", &s->patternScale, 0.01f, 100}, {"patternSpeed", &s->patternSpeed, -10, 10},
                           {"patternStrength", &s->patternStrength, 0, 1}, {"bubbles", &s->bubbles, 0, 1},
                           {"blob", &s->blob, 0.1f, 10},            {"reach", &s->reach, 1.1f, 4},
                           {"edge", &s->edge, 0.25f, 16}};
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "pattern") {
      static const std::pair<const char*, Pattern> names[] = {
          {"NONE", Pattern::NONE}, {"WAVES", Pattern::WAVES}, {"CRUST", Pattern::CRUST}, {"CLOUD", Pattern::CLOUD}};
      // A value that is not a string counts as not found, so it ends in the same error as an
      // unknown name.
      const auto* found = it->is_string() ? std::find_if(std::begin(names), std::end(names),
                                                          [&](const auto& n) { return *it == n.first; })
                                          : std::end(names);
      if (found == std::end(names)) throw LoadError(path + ": pattern: expected NONE, WAVES, CRUST or CLOUD");
      s->pattern = found->second;
      continue;
    }
    auto colour = std::find_if(std::begin(colours), std::end(colours), [&](const auto& c) { return key == c.first; });
    if (colour != std::end(colours)) {
      try {
        // Clamped because the painter packs colours into bytes unchecked: a red of 1.2 would
        // become 306 and spill into the alpha bits.
        Color c = ReadColor(*it);
        *colour->second = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                           std::clamp(c.a, 0.0f, 1.0f)};
      } catch (const std::exception& e) {
        // Rethrown with the path and key, which the colour reader is not given.
        throw LoadError(path + ": " + key + ": " + e.what());
      }
      continue;
    }
    auto number = std::find_if(std::begin(numbers), std::end(numbers), [&](const Range& r) { return key == r.key; });
    // An unknown key is an error, so a misspelt one cannot pass silently as a default.
    if (number == std::end(numbers)) throw LoadError(path + ": unknown key " + Quote(key));
    *number->value = Number(*it, path, key, number->lo, number->hi);
  }
  // Made after the loop, once the pattern is settled, wherever its key stood or if it was left
  // out.
  s->tile = MakeTile(s->pattern);
  return s;
}

}  // namespace dv
