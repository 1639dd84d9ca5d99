#include "game/characters/Sword.h"

#include "game/characters/PlayerManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

void Sword::OnFixedStep() {
  dv::Vector3 p = transform().localPosition();
  hitDown = dv::Physics::Linecast({p.x, p.y - 2.35f}, {p.x, p.y - 2.6f}, lmMapObject);
}

void Sword::OnTriggerEnter(dv::Collider& other) {
  PlayerManager* hero = PlayerManager::Instance.Get();
  if (hero && hero->pState == PlayerManager::P_STATE::DIE) return;
  if (other.object().CompareTag("BodyPlayer") && hero) {
    if (dv::RigidBody* rig = rig2d.Get()) rig->SetBodyType(dv::RigidBodyType::Kinematic);
    hero->OnTakeSword(transform());
  }
  // Hostages and enemies it falls on come with them.
}

DV_COMPONENT(Sword) {
  type.Field("lmMapObject", &Sword::lmMapObject);
  type.Field("rig2d", &Sword::rig2d);
}
