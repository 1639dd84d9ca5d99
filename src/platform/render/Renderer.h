#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"

namespace dv {

class DrawContext;
class RenderSystem;

// Base of everything drawn in the world. Renderers are drawn by sorting layer,
// then sorting order (both ascending: higher is in front), then creation order.
// Each has world bounds. Where a component of the renderer's object hears
// visibility changes, the engine checks the bounds against the main camera's view
// every frame and tells the object's components when the renderer becomes
// invisible or visible again.
class Renderer : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  Renderer();
  // The world rectangle the renderer covers now.
  virtual Bounds bounds() const = 0;
  // In the main camera's view: as of the last visibility pass where the object hears
  // changes, else as of now.
  bool isVisible() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class RenderSystem;
  // Frame step (8), before visibility: advance what moves on its own (trails, particles).
  // Only renderers that say they simulate are called.
  virtual bool simulates() const { return false; }
  virtual void Simulate(float deltaTime, double time) {}
  virtual void Draw(DrawContext& context) = 0;

 private:
  RenderSystem* system_ = nullptr;
  uint64_t sequence_ = 0;
  bool visible_ = false;
  bool visibilityKnown_ = false;
  uint64_t checkedInPass_ = 0;
};

}  // namespace dv
