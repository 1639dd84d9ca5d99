#pragma once
#include "platform/engine/Vector.h"

namespace dv {

// Receives the world-space outlines of the physics world for a debug overlay: a back
// end maps them to the screen and draws them.
class DebugDrawSink {
 public:
  virtual ~DebugDrawSink() = default;
  virtual void Segment(Vector2 a, Vector2 b, Color color) = 0;
  virtual void Circle(Vector2 center, float radius, Color color) = 0;
};

}  // namespace dv
