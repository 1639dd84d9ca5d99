#pragma once
#include <vector>

#include "platform/engine/FieldTypes.h"
#include "platform/render/Renderer.h"

namespace dv {

// A filled outline with an optional stroke: walls and chambers, drawn from the
// same outline as their collider. The outline is a polygon (points in the
// object's local space), a box or a circle.
class ShapeRenderer : public Renderer {
 public:
  enum class SHAPE : int32_t { POLYGON = 0, BOX = 1, CIRCLE = 2 };

  SHAPE shape = SHAPE::POLYGON;
  std::vector<Vector2> points;  // polygon, local space, either winding
  Vector2 size{1, 1};           // box
  float radius = 0.5f;          // circle
  Vector2 offset{0, 0};
  Color color{1, 1, 1, 1};  // fill; alpha 0 draws the stroke only
  Color strokeColor{0, 0, 0, 1};
  float strokeWidth = 0;  // world units; 0 draws no stroke

  // Takes a collider's outline.
  void SetOutline(std::vector<Vector2> outline) {
    shape = SHAPE::POLYGON;
    points = std::move(outline);
  }

  Bounds bounds() const override;

 protected:
  void Draw(DrawContext& context) override;

 private:
  void LocalOutline(std::vector<Vector2>& out) const;
  const std::vector<int>& Triangles();

  std::vector<Vector2> triangulated_;  // the points the cached triangles belong to
  std::vector<int> triangles_;
  std::vector<Vector2> scratch_;
};

}  // namespace dv

DV_ENUM(dv::ShapeRenderer::SHAPE, {"POLYGON", 0}, {"BOX", 1}, {"CIRCLE", 2});
