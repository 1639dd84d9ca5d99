/*
 * Copies the shape of an object's collider into its ShapeRenderer when enabled. It is a one-time
 * copy: later changes to the collider are not drawn until the component is enabled again.
 */
#include "platform/physics/ColliderShape.h"

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ShapeRenderer.h"

namespace dv {

void ColliderShape::OnEnable() {
  auto* shape = GetComponent<ShapeRenderer>();
  if (!shape) {
    Log::Warning(Path() + ": no shape renderer to draw the collider with");
    return;
  }
  // The first match wins, so an object with both a box and a circle is drawn as the box.
  if (auto* box = GetComponent<BoxCollider>()) {
    shape->shape = ShapeRenderer::SHAPE::BOX;
    shape->size = box->size();
    shape->offset = box->offset();
  } else if (auto* circle = GetComponent<CircleCollider>()) {
    shape->shape = ShapeRenderer::SHAPE::CIRCLE;
    shape->radius = circle->radius();
    shape->offset = circle->offset();
  } else if (auto* polygon = GetComponent<PolygonCollider>()) {
    // The offset is added to a copy of the points, and the renderer's own offset is zeroed so it
    // does not count twice: point (1, 0) with offset (0, 2) is drawn at (1, 2).
    std::vector<Vector2> outline = polygon->points();
    for (Vector2& p : outline) p += polygon->offset();
    shape->offset = {0, 0};
    shape->SetOutline(std::move(outline));
  } else {
    Log::Warning(Path() + ": no box, circle or polygon collider to draw");
  }
}

DV_COMPONENT(ColliderShape) {}

}  // namespace dv
