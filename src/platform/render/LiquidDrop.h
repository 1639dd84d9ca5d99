#pragma once
#include "platform/engine/Asset.h"
#include "platform/render/LiquidStyle.h"
#include "platform/render/Renderer.h"

namespace dv {

class LiquidSystem;

// One particle of a liquid. It draws no picture of its own: while enabled it is a
// member of the group of drops that share its look, and the group is drawn as one
// smooth body at the turn of its first drop in the drawing order (so a group's
// drops should share a sorting layer and order). A drop without a look draws nothing.
class LiquidDrop : public Renderer {
 public:
  AssetRef<LiquidStyle> liquid;
  float radius = 0.13f;  // world units at scale 1; a lone drop shows `blob` times this

  // A lone drop's radius as drawn now, in world units (its object's scale included).
  float DrawnRadius() const;
  ~LiquidDrop() override;
  Bounds bounds() const override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Draw(DrawContext& context) override;

 private:
  friend class LiquidSystem;
  LiquidSystem* liquids_ = nullptr;  // null while in no group
  const LiquidStyle* joined_ = nullptr;
};

}  // namespace dv
