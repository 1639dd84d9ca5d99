#pragma once
#include <deque>
#include <vector>

#include "platform/render/Renderer.h"

namespace dv {

// A ribbon left behind a moving object: a point is dropped wherever the object
// has moved far enough, and each lives `time` seconds of game time. Width and
// colour run from the start values at the object to the end values at the tail.
// A negative time keeps no points at all (set it with SetTime to drop the
// current ones at once: a jump of the object then draws nothing).
class TrailRenderer : public Renderer {
 public:
  float time = 5;
  float startWidth = 1;
  float endWidth = 0;
  Color color{1, 1, 1, 1};     // at the object
  Color endColor{1, 1, 1, 1};  // at the tail
  float minVertexDistance = 0.02f;
  int numCapVertices = 0;  // above 0: the head is rounded
  bool emitting = true;

  void SetTime(float seconds);
  void Clear() {
    points_.clear();
    hasLast_ = false;
  }
  size_t positionCount() const { return points_.size(); }
  Vector2 GetPosition(size_t index) const { return points_[index].position; }

  Bounds bounds() const override;

 protected:
  bool simulates() const override { return true; }
  void Simulate(float deltaTime, double now) override;
  void Draw(DrawContext& context) override;

 private:
  struct Point {
    Vector2 position;
    double born;
  };
  std::deque<Point> points_;  // oldest first
  double now_ = 0;
  // Where the last point was dropped: standing still drops no more, even once they have expired.
  Vector2 last_{};
  bool hasLast_ = false;
  std::vector<Vector2> left_, right_;
};

}  // namespace dv
