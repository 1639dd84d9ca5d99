#pragma once
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace dv {

class SceneObject;

// Position, rotation about z (degrees) and scale of a scene object, local to its
// parent. World values are cached and recomputed only after a change above them.
class Transform final : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  float rotation() const;
  // The product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(float degrees);
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 TransformDirection(Vector2 local) const;
  Vector2 right() const { return TransformDirection({1, 0}).Normalized(); }
  Vector2 up() const { return TransformDirection({0, 1}).Normalized(); }

  // Grows whenever this transform's world pose may have changed; lets systems
  // (physics, renderers) skip work for objects that did not move.
  uint32_t version() const { return version_; }

  // For a system that keeps its own copy of this pose (a physics body): from now on
  // every change counts in the engine's watchedMoves(), so the system can skip its
  // pass over its copies when nothing it watches moved.
  void Watch() { watched_ = true; }

  // Called by SceneObject when the parent changes.
  void MarkDirty();

 private:
  friend class SceneObject;
  struct World {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, z = 0;
    float rotation = 0;
    Vector3 scale{1, 1, 1};
  };
  const World& world() const;

  SceneObject& owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  mutable World world_;
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
  bool watched_ = false;
};

}  // namespace dv
