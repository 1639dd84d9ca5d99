/*
 * Turns Box2D's contact callbacks and the world's overlap pass into one list of begun contacts.
 * Both sources append to begun_, from which TakeBegun makes a sorted list without duplicate pairs.
 * PairKey identifies a pair and comes out the same whichever collider is named first. Carry
 * gathers the pairs that touch before a rebuild; StartStep puts them in force, and until
 * FinishStep they keep those pairs from being recorded as new.
 */
#include "platform/physics/ContactBook.h"

#include <algorithm>

#include "platform/physics/WorldCore.h"

namespace dv::physics_detail {

namespace {
bool ByKey(const BegunContact& x, const BegunContact& y) { return x.key < y.key; }
}  // namespace

void ContactBook::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* ca = ColliderOf(fa);
  Collider* cb = ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  uint32_t sa = ca->state_->serial, sb = cb->state_->serial;
  // Add runs before Carried is asked, so a carried pair is counted too and its later EndContact
  // finds an entry to take away. For three fixture contacts Add returns 1, 2 and 3, and only the
  // first goes on.
  uint64_t key = PairKey(sa, sb);
  // A pair of colliders may touch through several pieces; it begins once.
  if (touching_.Add(key) != 1 || Carried(key)) return;

  BegunContact e;
  e.key = key;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  b2Vec2 normal(0, 0), point(0, 0);
  if (!e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    for (int i = 0; i < n; ++i) point += wm.points[i];
    if (n > 0) point *= 1.0f / static_cast<float>(n);
    normal = wm.normal;  // from A to B
    if (n == 0) point = 0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter());
  } else {
    // Box2D computes no manifold for sensors, so a trigger gets the midpoint of the two box
    // centres and keeps a zero normal.
    point = 0.5f * (fa->GetAABB(contact->GetChildIndexA()).GetCenter() + fb->GetAABB(contact->GetChildIndexB()).GetCenter());
  }
  b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
  b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);
  // Serials 7 and 3 give the key (3 << 32) | 7, so the second collider becomes a. The normal is
  // then negated and the velocities are swapped, to stay in step with a and b.
  if (sa < sb) {
    e.a = ca;
    e.b = cb;
    e.normal = V2(normal);
    e.velocityA = V2(va);
    e.velocityB = V2(vb);
  } else {
    e.a = cb;
    e.b = ca;
    e.normal = V2(-normal);
    e.velocityA = V2(vb);
    e.velocityB = V2(va);
  }
  e.point = V2(point);
  begun_.push_back(e);
}

void ContactBook::EndContact(b2Contact* contact) {
  Collider* ca = ColliderOf(contact->GetFixtureA());
  Collider* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  touching_.Remove(PairKey(ca->state_->serial, cb->state_->serial));
}

// Sorts because Carried searches by halves; a pair carried twice does no harm there.
void ContactBook::StartStep() {
  carriedNow_.swap(carriedNext_);
  carriedNext_.clear();
  std::sort(carriedNow_.begin(), carriedNow_.end());
}

// Belongs after FinishOverlaps, which still asks Carried about overlaps that overlaps_ no longer
// holds.
void ContactBook::FinishStep() { carriedNow_.clear(); }

const std::vector<BegunContact>& ContactBook::TakeBegun() {
  // Begun and delivered swap storage, so that neither allocates once grown.
  delivering_.clear();
  delivering_.swap(begun_);
  // The sort is stable, so of several entries with one key the earliest recorded comes first and
  // is the one unique keeps.
  std::stable_sort(delivering_.begin(), delivering_.end(), ByKey);
  delivering_.erase(std::unique(delivering_.begin(), delivering_.end(),
                                [](const BegunContact& x, const BegunContact& y) { return x.key == y.key; }),
                    delivering_.end());
  return delivering_;
}

void ContactBook::StartOverlaps() { overlapScratch_.clear(); }

bool ContactBook::HasOverlap(uint64_t key) const {
  for (const BegunContact& e : overlapScratch_)
    if (e.key == key) return true;
  return false;
}

void ContactBook::AddOverlap(const BegunContact& overlap) { overlapScratch_.push_back(overlap); }

void ContactBook::FinishOverlaps() {
  // With an empty scratch but old overlaps it must go on, so that the swap below drops the old
  // ones.
  if (overlapScratch_.empty() && overlaps_.empty()) return;
  std::sort(overlapScratch_.begin(), overlapScratch_.end(), ByKey);
  for (const BegunContact& e : overlapScratch_)
    if (!std::binary_search(overlaps_.begin(), overlaps_.end(), e, ByKey) && !Carried(e.key)) begun_.push_back(e);
  overlaps_.swap(overlapScratch_);
}

void ContactBook::ForgetOverlapsOf(const Collider& c) {
  // Erasing keeps the rest in key order, which the binary search in FinishOverlaps relies on.
  std::erase_if(overlaps_, [&](const BegunContact& o) { return o.a == &c || o.b == &c; });
}

void ContactBook::Carry(const ColliderState& s) {
  const Collider* self = s.component;
  if (!s.fixtures.empty()) {
    b2Body* body = s.fixtures.front()->GetBody();
    // The list holds the contacts of the whole body, which other colliders may share, and also
    // pairs whose boxes merely overlap; hence the tests for touching and for self.
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
      b2Contact* k = ce->contact;
      if (!k->IsTouching()) continue;
      Collider* a = ColliderOf(k->GetFixtureA());
      Collider* b = ColliderOf(k->GetFixtureB());
      if ((a == self || b == self) && a && b && a != b)
        carriedNext_.push_back(PairKey(a->state_->serial, b->state_->serial));
    }
  }
  for (const BegunContact& o : overlaps_)
    if (o.a == self || o.b == self) carriedNext_.push_back(o.key);
}

bool ContactBook::Carried(uint64_t key) const {
  return !carriedNow_.empty() && std::binary_search(carriedNow_.begin(), carriedNow_.end(), key);
}

}  // namespace dv::physics_detail
