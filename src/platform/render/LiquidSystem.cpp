/*
 * Gathers drops into one group per style and draws the whole group when the first of its drops
 * comes up in a frame. Join and Leave keep a drop's liquids_ and joined_ in step with the groups.
 * DrawGroup splats the drops near the view into field_, has the painter shade it and calls
 * Composite; the field is shared, so it is cleared before the next group.
 */
#include "platform/render/LiquidSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/LiquidStyle.h"
#include "platform/render/RenderResources.h"

namespace dv {

LiquidSystem::LiquidSystem(Engine& engine) : engine_(engine) {}

// A drop that outlives the system must not keep a pointer to it.
LiquidSystem::~LiquidSystem() {
  for (Group& g : groups_)
    for (LiquidDrop* d : g.drops) {
      d->liquids_ = nullptr;
      d->joined_ = nullptr;
    }
}

LiquidSystem::Group* LiquidSystem::Find(const LiquidStyle* style) {
  for (Group& g : groups_)
    if (g.style.get() == style) return &g;
  return nullptr;
}

void LiquidSystem::Join(LiquidDrop& drop) {
  if (drop.liquids_) Leave(drop);
  if (!drop.liquid) return;
  Group* g = Find(drop.liquid.Get());
  if (!g) {
    // The group shares ownership of the style, so joined_ stays valid while the drop is in it. An
    // emptied group stays and is found again by its style.
    groups_.push_back({drop.liquid.shared(), {}});
    g = &groups_.back();
  }
  g->drops.push_back(&drop);
  drop.liquids_ = this;
  drop.joined_ = drop.liquid.Get();
}

void LiquidSystem::Leave(LiquidDrop& drop) {
  if (drop.liquids_ != this) return;
  // Looked up by joined_, the style at joining, since drop.liquid may name another by now.
  if (Group* g = Find(drop.joined_)) std::erase(g->drops, &drop);
  drop.liquids_ = nullptr;
  drop.joined_ = nullptr;
}

size_t LiquidSystem::DropsOf(const LiquidStyle* style) const {
  for (const Group& g : groups_)
    if (g.style.get() == style) return g.drops.size();
  return 0;
}

void LiquidSystem::DrawGroup(const LiquidDrop& drop, DrawContext& context) {
  Group* g = Find(drop.joined_);
  if (!g) return;
  RenderResources& resources = context.resources();
  // The resources are compared too, as each instance counts its own frames.
  if (g->drawnBy == &resources && g->drawnFrame == resources.frame()) return;
  g->drawnBy = &resources;
  g->drawnFrame = resources.frame();

  const LiquidStyle& style = *g->style;
  const Bounds& view = context.view();
  const float ppu = context.pixelsPerUnit();
  const int width = static_cast<int>(std::lround((view.max.x - view.min.x) * ppu));
  const int height = static_cast<int>(std::lround((view.max.y - view.min.y) * ppu));
  if (width <= 0 || height <= 0) return;
  field_.Resize(width, height, kCell);
  float radii = 0;
  int count = 0;
  for (const LiquidDrop* d : g->drops) {
    float r = d->DrawnRadius() * ppu;
    // Written this way round so that NaN is skipped along with radii under half a pixel.
    if (!(r >= 0.5f)) continue;
    Vector2 p = context.ToPixel(d->transform().position().xy());
    float reach = r * style.reach;
    // With r = 10 and a reach of 2, a drop centred at x = -15 is kept and one at x = -25 is
    // skipped.
    if (p.x < -reach || p.y < -reach || p.x > width + reach || p.y > height + reach) continue;
    field_.Splat(p, r, style.reach);
    radii += r;
    ++count;
  }
  if (count == 0) return;
  LiquidPainter::Placement place{{view.min.x, view.max.y}, ppu, engine_.clock().time(),
                                 LiquidField::EdgeSlope(radii / count, style.reach)};
  if (painter_.Shade(field_, style, place)) Composite(context);
  field_.Clear();
}

void LiquidSystem::Composite(DrawContext& context) {
  SDL_Texture* canvas = context.resources().Canvas(field_.width(), field_.height());
  if (!canvas) return;
  context.Flush();  // what was batched before the liquid stays behind it
  const SDL_Rect& area = painter_.area();
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(canvas, &area, &pixels, &pitch) != 0) {
    if (!reported_) Log::Error(std::string("liquid: cannot write its texture: ") + SDL_GetError());
    reported_ = true;
    return;
  }
  painter_.Write(field_, pixels, pitch);
  SDL_UnlockTexture(canvas);
  for (const SDL_Rect& strip : painter_.strips()) SDL_RenderCopy(context.renderer(), canvas, &strip, &strip);
}

}  // namespace dv
