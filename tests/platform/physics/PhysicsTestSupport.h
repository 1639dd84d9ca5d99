#pragma once
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dv::test {

// Notes every trigger and collision enter its object hears, as "Trigger:Other" or
// "Collision:Other" (Other being the other collider's object name).
class ContactLog : public Component {
 public:
  std::vector<std::string> heard;
  std::vector<Collision> collisions;
  // A shared journal of every hook of every ContactLog, "Self<-Trigger:Other", in order.
  std::vector<std::string>* journal = nullptr;

  void OnTriggerEnter(Collider& other) override { Note("Trigger:" + other.object().name()); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Note("Collision:" + c.object->name());
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& h : heard) n += h == what;
    return n;
  }

 private:
  void Note(const std::string& what) {
    heard.push_back(what);
    if (journal) journal->push_back(object().name() + "<-" + what);
  }
};

inline SceneObject* MakeObject(Engine& engine, const std::string& name, Vector2 position, SceneObject* parent = nullptr) {
  SceneObject* o = engine.CreateObject(name, parent);
  o->transform().SetPosition({position.x, position.y, 0});
  return o;
}

inline RigidBody* AddBody(SceneObject* o, RigidBodyType type, float gravityScale = 1.0f) {
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetBodyType(type);
  rb->SetGravityScale(gravityScale);
  return rb;
}

inline BoxCollider* AddBox(SceneObject* o, Vector2 size, bool trigger = false) {
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return box;
}

inline CircleCollider* AddCircle(SceneObject* o, float radius, bool trigger = false) {
  auto* c = o->AddComponent<CircleCollider>();
  c->SetRadius(radius);
  c->SetTrigger(trigger);
  return c;
}

// Steps whole fixed steps (one per 0.02 s frame).
inline void Steps(TestEngine& t, int count) { t.Frames(count, 0.02); }

}  // namespace dv::test
