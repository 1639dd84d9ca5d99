#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Vector.h"

namespace dv {

// The look of one liquid group, an asset named by path (`"liquid": "config/liquids/water.json"`):
// how far a lone drop reaches and how readily drops merge, the colours of its
// body, surface band and rim, and a texture that tells it apart by more than hue.
// Lengths are world units, so the look scales with the view. Every key is optional:
//   { "body": "#2A8CF0", "deep": "#0E3E9C", "depth": 1.4, "surface": "#8FE3FF",
//     "band": 0.09, "rim": "#63C8FF", "rimWidth": 0.035, "opacity": 1,
//     "pattern": "WAVES", "patternColor": "#FFFFFF", "patternScale": 0.7,
//     "patternSpeed": 0.4, "patternStrength": 0.8, "bubbles": 0, "blob": 1.25,
//     "reach": 2, "edge": 1.4 }
struct LiquidStyle : Asset {
  // WAVES: travelling highlights along the surface band; CRUST: a network of bright
  // cracks over darker plates; CLOUD: soft drifting puffs that also thin the opacity.
  enum class Pattern : int32_t { NONE = 0, WAVES = 1, CRUST = 2, CLOUD = 3 };

  Color body{0.16f, 0.55f, 0.94f, 1};  // just under the surface band
  Color deep{0.05f, 0.24f, 0.61f, 1};  // `depth` below the surface
  float depth = 1.4f;
  Color surface{0.56f, 0.89f, 1, 1};  // the band along the top surface
  float band = 0.09f;
  Color rim{0.39f, 0.78f, 1, 1};  // a thin edge all round
  float rimWidth = 0.035f;
  float opacity = 1;
  Pattern pattern = Pattern::NONE;
  Color patternColor{1, 1, 1, 1};
  float patternScale = 0.7f;     // one repeat of the texture
  float patternSpeed = 0.4f;     // how fast it drifts or travels, repeats per second
  float patternStrength = 0.8f;  // 0 hides it
  float bubbles = 0;             // share of the body where bubbles rise and pop, 0..1
  // A lone drop's radius over its particle's radius.
  float blob = 1.25f;
  // Reach of a drop's pull over its lone radius (> 1): the farther, the sooner drops merge.
  float reach = 2;
  float edge = 1.4f;  // soft edge, screen pixels

  // Side of the square texture tile, in samples.
  static constexpr int kTile = 64;
  // The texture, made once from `pattern`: kTile * kTile values in 0..1 that repeat
  // seamlessly (empty for NONE and WAVES, which are made as they are drawn).
  std::vector<float> tile;

  // A fixed integer hash, so textures and bubbles are the same on every machine and
  // run, and drawing never touches the game's random draws.
  static uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);
  static float Unit01(uint32_t h) { return static_cast<float>(h >> 8) / 16777216.0f; }
  // The texture at a point given in repeats of the tile (nearest sample, wrapping).
  float TileAt(float u, float v) const {
    int x = static_cast<int>(std::floor(u * kTile)) & (kTile - 1), y = static_cast<int>(std::floor(v * kTile)) & (kTile - 1);
    return tile[static_cast<size_t>(y) * kTile + x];
  }
  // The texture tile for a pattern, the same every run.
  static std::vector<float> MakeTile(Pattern pattern);
  // Throws LoadError naming the path and the key.
  static std::shared_ptr<LiquidStyle> FromText(const std::string& text, const std::string& path);
};

}  // namespace dv
