#pragma once
// Internal to the physics layer: what the world knows about its contacts between steps.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Vector.h"
#include "platform/physics/PairCounts.h"

namespace dv {
class Collider;
}

namespace dv::physics_detail {

struct ColliderState;

// A contact that began in the last step, one per pair of colliders.
struct BegunContact {
  Collider* a = nullptr;  // the lower serial
  Collider* b = nullptr;
  uint64_t key = 0;
  bool trigger = false;
  Vector2 point;
  Vector2 normal;  // from a to b
  Vector2 velocityA;
  Vector2 velocityB;
};

inline uint64_t PairKey(uint32_t x, uint32_t y) {
  return x < y ? (uint64_t(x) << 32) | y : (uint64_t(y) << 32) | x;
}

inline Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The contacts of one world: the collider pairs touching now, those that began in the
// last step, the overlaps of kinematic triggers the world finds with its own pass, and
// the pairs that go on touching through a rebuild. Box2D's callbacks only record here;
// the world delivers the hooks after the step.
class ContactBook final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Around one step: the pairs carried so far hold for this step only.
  void StartStep();
  void FinishStep();
  // The contacts that began, one per pair, in the order of their keys; kept until the
  // next call, while their hooks run.
  const std::vector<BegunContact>& TakeBegun();

  // The overlap pass after a step: each overlap found once, then those that were not
  // there after the last pass begin now.
  void StartOverlaps();
  bool HasOverlap(uint64_t key) const;
  void AddOverlap(const BegunContact& overlap);
  void FinishOverlaps();
  // A collider leaving the world ends its overlaps, so that joining again reports them again.
  void ForgetOverlapsOf(const Collider& c);

  // Remembers the pairs the collider is touching now, before its pieces are rebuilt (a
  // scale change, a new body type): they go on touching, so their contacts beginning
  // anew in the next step report nothing.
  void Carry(const ColliderState& s);

 private:
  bool Carried(uint64_t key) const;

  PairCounts touching_;  // fixture contacts touching, per collider pair
  std::vector<BegunContact> begun_, delivering_;
  std::vector<BegunContact> overlaps_, overlapScratch_;  // by key after each pass
  std::vector<uint64_t> carriedNext_, carriedNow_;
};

}  // namespace dv::physics_detail
