#pragma once
#include "platform/render/Renderer.h"

// Draws the physics world's colliders and joints over the scene while designing
// levels; F3 switches it on and off. The window build keeps one alive.
class PhysicsDebugView : public dv::Renderer {
 public:
  float lineWidth = 2;  // pixels
  bool showOnStart = false;

  PhysicsDebugView();
  void OnStart() override;
  void OnUpdate() override;
  dv::Bounds bounds() const override;

 protected:
  void Draw(dv::DrawContext& context) override;
};
