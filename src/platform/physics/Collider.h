#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"
#include "platform/physics/PhysicsMaterial.h"

namespace dv {

template <class T>
class ComponentTypeBuilder;
class PhysicsWorld;
class RigidBody;
class SceneObject;
namespace physics_detail {
struct ColliderState;
struct WorldCore;
class ContactBook;
}  // namespace physics_detail

// What a collision-enter hook is told: the other side and where they met.
struct Collision {
  // The other collider, its object and its body (null for a static collider).
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  RigidBody* rigidBody = nullptr;
  // This side's own collider.
  Collider* ownCollider = nullptr;
  // A world point of the touch, and the normal pointing from the other collider to this one.
  Vector2 point;
  Vector2 normal;
  // This side's velocity minus the other's at the point, as the touch began.
  Vector2 relativeVelocity;
};

// How a collider's own space maps into the frame its pieces are built in: its world
// scale, then its rotation and position relative to its body (or to the world).
struct ShapePlacement {
  Vector2 scale{1, 1};
  float angle = 0;  // radians
  Vector2 translation;

  Vector2 Rotate(Vector2 v) const {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
  }
  Vector2 Apply(Vector2 local) const { return Rotate({local.x * scale.x, local.y * scale.y}) + translation; }
  float MaxScale() const { return std::fmax(std::fabs(scale.x), std::fabs(scale.y)); }
};

// Where a collider puts its pieces, already placed (see ShapePlacement). Pieces too
// small for the physics engine are left out by the sink.
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void Circle(Vector2 center, float radius) = 0;
  virtual void Box(Vector2 center, Vector2 halfSize, float angle) = 0;
  // A convex piece of at most 8 corners, in any order.
  virtual void ConvexPolygon(const std::vector<Vector2>& corners) = 0;
  // Edges through the points, solid from both sides.
  virtual void Chain(const std::vector<Vector2>& points, bool closed) = 0;
};

// Base of the collider shapes. A collider belongs to the body on its own object, else
// to the nearest ancestor's body, else to the world's static body; it follows its
// object's world pose and scale. A trigger (isTrigger) overlaps instead of touching
// and reports trigger enters; a solid collider reports collision enters.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // The collider's own surface; when empty, its body's, else the default surface.
  const AssetRef<PhysicsMaterial>& material() const { return material_; }
  void SetMaterial(AssetRef<PhysicsMaterial> material);
  // Mass per unit area, used by bodies that take their mass from their colliders.
  static constexpr float kMaxDensity = 1e6f;
  float density() const { return density_; }
  void SetDensity(float density);

  // The body this collider belongs to, or null for a static collider.
  RigidBody* attachedRigidBody() const;
  // In the physics world now: enabled, on an active object, with a usable shape.
  bool inWorld() const;
  // Pieces the shape was built from (a concave outline has several).
  int pieceCount() const;
  // The world point lies inside the shape (edges hold no point).
  bool OverlapPoint(Vector2 point) const;
  // World bounding box of the pieces; both corners are zero when not in the world.
  Vector2 boundsMin() const;
  Vector2 boundsMax() const;

  // Why the shape values cannot be built (zero size, a degenerate outline), or empty.
  virtual std::string ShapeProblem() const = 0;
  // Emits the pieces of the shape, placed.
  virtual void BuildShapes(const ShapePlacement& placement, ShapeSink& sink) const = 0;
  // The loader's check: throws FieldError with ShapeProblem().
  void Validate() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

  static void Describe(ComponentTypeBuilder<Collider>& type);

 protected:
  // A shape value changed: the pieces are built again.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldCore;
  friend class physics_detail::ContactBook;

  bool isTrigger_ = false;
  Vector2 offset_;
  AssetRef<PhysicsMaterial> material_;
  float density_ = 1.0f;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace dv
