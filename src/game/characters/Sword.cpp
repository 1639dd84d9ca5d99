/*
 * Each fixed step a short downward line test records whether something lies just under the sword,
 * and trigger contacts use that result through IsCanKilling to decide between a harmless touch and
 * a kill. Contact with the hero's body hands the sword over to PlayerManager. Once the hero is
 * dead, contacts have no effect.
 */
#include "game/characters/Sword.h"

#include "game/characters/EnemyBase.h"
#include "game/characters/HostageManager.h"
#include "game/characters/PlayerManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

void Sword::OnFixedStep() {
  dv::Vector3 p = transform().localPosition();
  // The test spans only 2.35 to 2.6 units below the pivot, so a sword at y = 5 checks from 2.65
  // down to 2.4.
  hitDown = dv::Physics::Linecast({p.x, p.y - 2.35f}, {p.x, p.y - 2.6f}, lmMapObject);
}

void Sword::OnTriggerEnter(dv::Collider& other) {
  PlayerManager* hero = PlayerManager::Instance.Get();
  if (hero && hero->pState == PlayerManager::P_STATE::DIE) return;
  if (other.object().CompareTag("BodyPlayer") && hero) {
    // Made kinematic first, so gravity no longer pulls the sword once the hero has it.
    if (dv::RigidBody* rig = rig2d.Get()) rig->SetBodyType(dv::RigidBodyType::Kinematic);
    hero->OnTakeSword(transform());
  }
  if (HostageManager* hostage = other.object().GetComponent<HostageManager>()) {
    _hHostage = hostage;
    // A sword the hero has already taken spares hostages, while the enemy branch below has no such
    // exception.
    if (IsCanKilling() && !(hero && hero->isTakeSword)) hostage->OnDie_(false);
  }
  if (EnemyBase* enemy = other.object().GetComponent<EnemyBase>()) {
    _eEnemy = enemy;
    if (IsCanKilling()) enemy->OnDie_();
  }
}

DV_COMPONENT(Sword) {
  type.Field("lmMapObject", &Sword::lmMapObject);
  type.Field("rig2d", &Sword::rig2d);
}
