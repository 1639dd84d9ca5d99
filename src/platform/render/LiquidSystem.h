#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/LiquidField.h"
#include "platform/render/LiquidPainter.h"

namespace dv {

class DrawContext;
class Engine;
class LiquidDrop;
class RenderResources;
struct LiquidStyle;

// The liquids of one engine: drops gathered into groups by their look, and the
// drawing of a group as one body. A group's drops are splatted into a coverage
// field at a quarter of the screen's resolution, the painter colours it and writes
// the pixels into a texture the size of the play field, and the strips that hold
// liquid are copied into the frame at the group's place in the drawing order. One
// field, painter and texture serve every group in turn; all are kept between frames.
class LiquidSystem : public EngineSystem {
 public:
  static constexpr int kCell = 4;  // screen pixels between two samples of the field

  explicit LiquidSystem(Engine& engine);
  ~LiquidSystem() override;

  void Join(LiquidDrop& drop);
  void Leave(LiquidDrop& drop);
  // Drops in the group of this look now.
  size_t DropsOf(const LiquidStyle* style) const;
  // Draws the drop's group unless it was drawn already in this frame.
  void DrawGroup(const LiquidDrop& drop, DrawContext& context);

 private:
  struct Group {
    std::shared_ptr<const LiquidStyle> style;
    std::vector<LiquidDrop*> drops;
    const RenderResources* drawnBy = nullptr;
    uint64_t drawnFrame = 0;
  };
  Group* Find(const LiquidStyle* style);
  void Composite(DrawContext& context);

  Engine& engine_;
  std::vector<Group> groups_;
  LiquidField field_;
  LiquidPainter painter_;
  bool reported_ = false;
};

}  // namespace dv
