/*
 * Runs an enemy from its first look to its death. Each fixed step probes the ground, then both
 * sight lines, then the attack line, and the results stay in fields that the later handlers read.
 * A sighting starts a run or an attack animation; the blow or the arrow itself comes from that
 * animation's events, so an enemy without a valid skeleton never strikes. Death takes the enemy
 * off the level's list, and the last one off wins a KILL level.
 */
#include "game/characters/EnemyBase.h"

#include <algorithm>

#include "game/characters/HostageManager.h"
#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "game/puzzle/ObjectPooler.h"
#include "game/puzzle/ObjectPoolerManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "screens/SoundManager.h"

namespace {
// CurrentAnimation returns a reference, so the name it gives when there is no skeleton has to
// outlive the call.
const std::string kNone;
// Collides with everything but the hero, so a body left lying does not wall him in.
constexpr int kCorpseLayer = 15;

// An unset marker counts as the world origin, so a probe using it still runs, but to or from (0,
// 0).
dv::Vector2 PositionOf(const dv::Ref<dv::Transform>& t) { return t ? t->position().xy() : dv::Vector2{}; }

}  // namespace

void EnemyBase::OnStart() {
  // The KILL quest is decided by this list running empty, so an enemy has to be on it before it
  // can count.
  if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->lstAllEnemies.push_back(this);
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid())
    listeners_.OnEvent(*sa, *this, &EnemyBase::OnAnimationEvent);
}

// The listener is bound to this object, so it is detached before the object goes.
void EnemyBase::OnDestroy() { listeners_.RemoveAll(); }

void EnemyBase::OnFixedStep() {
  if (_charStage != CHAR_STATE::PLAYING) return;
  HitDownMapObject();
  // An enemy off the ground does not look, chase or begin an attack; the fields keep the results
  // of its last step on the ground.
  if (!hitDown) return;
  vStart = vStartForward = PositionOf(center);
  vEnd = PositionOf(left);
  vEndForward = PositionOf(right);
  hit2D_1 = dv::Physics::Linecast(vStartForward, vEndForward, lmColl);
  hit2D = dv::Physics::Linecast(vStart, vEnd, lmColl);
  // Someone on the attack line keeps the enemy's attention: no looking around.
  if (!hitPlayer) {
    // hitPlayer is still the previous step's result here, as the attack line is probed further
    // down. The right-hand line is watched last, so with someone on both sides its target is the
    // one that stays.
    Watch(hit2D);
    Watch(hit2D_1);
  }
  _vStart = PositionOf(center);
  // Positive scale faces left, so only a negative one picks the right-hand attack point.
  _vEnd = PositionOf(Facing() < 0 ? rightAttack : leftAttack);
  // Probed after the looks, so someone in reach stops, within the same step, a run that Watch has
  // just started.
  hitPlayer = dv::Physics::Linecast(_vStart, _vEnd, lmPlayer);
  if (hitPlayer) OnPrepareAttack();
}

void EnemyBase::Watch(const dv::PhysicsHit& hit) {
  // A pin or a blocker met first hides whoever stands behind it.
  if (!hit || hit.CompareTag("StickBarrie") || hit.CompareTag("Chan")) return;
  bool dead;
  // The hostage is known by object name and the hero by tag. Anything else met first only clears
  // the chase flag and leaves the old target in place.
  if (hit.name() == "Hostage_Female") {
    HostageManager* hostage = hit.object()->GetComponent<HostageManager>();
    dead = hostage && hostage->_charStage == CharsBase::CHAR_STATE::DIE;
  } else if (hit.CompareTag("BodyPlayer")) {
    PlayerManager* hero = PlayerManager::Instance.Get();
    dead = hero && hero->pState == PlayerManager::P_STATE::DIE;
  } else {
    _isCanMoveToTarget = false;
    return;
  }
  // A dead hero or hostage still becomes the target, but starts no movement.
  _isCanMoveToTarget = !dead;
  target = hit.object();
  if (_isCanMoveToTarget) OnMoveToTarget();
}

void EnemyBase::HitDownMapObject() {
  _vStartHitDown = PositionOf(center);
  _vEndHitDown = PositionOf(ground);
  // A circle of radius 0.05 around the ground marker tolerates a small gap between feet and floor
  // that a single point would miss.
  hitDown = static_cast<bool>(dv::Physics::OverlapCircle(_vEndHitDown, 0.05f, lmMapObject));
}

void EnemyBase::OnMoveToTarget() {
  switch (enemyType) {
    case ENEMY_TYPE::MONSTER: PlayAnim(str_Run, true); break;
    case ENEMY_TYPE::RANGE: PlayAnim(str_Att, false); break;
    case ENEMY_TYPE::MELEE:
      // The sign is turned round because positive scale faces left: with moveSpeed 2 and scale 1
      // the velocity is -2. Setting the velocity, not adding to it, keeps the speed constant
      // however many steps call this.
      if (dv::RigidBody* body2D = rig.Get()) body2D->SetVelocity({Facing() > 0 ? -moveSpeed : moveSpeed, 0});
      PlayAnim(str_Run, true);
      break;
  }
  // An enemy at x 3 with its target at x 1 gets scale 1 and looks left; equal positions give -1,
  // to the right.
  if (dv::SceneObject* t = target.Get())
    Face(transform().position().x > t->transform().position().x ? 1.0f : -1.0f);
}

void EnemyBase::OnPrepareAttack() {
  if (dv::RigidBody* body2D = rig.Get()) body2D->SetVelocity({0, 0});
  PlayerManager* hero = PlayerManager::Instance.Get();
  bool armed = hero && hero->isTakeSword;
  if (enemyType == ENEMY_TYPE::RANGE) {
    if (hitPlayer && armed) PlayAnim(str_Att, false);
    return;
  }
  if (!hitPlayer) {
    PlayAnim(str_idle, true);
  } else if (!armed) {
    PlayAnim(str_Att, false);
  } else {
    // armed is true only when the hero exists, so the pointer needs no test here. Against the
    // sword the enemy does not swing: it hands itself to the hero and idles.
    hero->OnAttackEnemy(this);
    PlayAnim(str_idle, true);
  }
}

// Blows land and arrows leave at the attack animation's event keys.
void EnemyBase::OnAnimationEvent(dv::TrackEntry&, const dv::EventKey&) {
  // An unset attack name would match the empty name CurrentAnimation gives without a skeleton, so
  // it is ruled out first. Events of other animations do nothing.
  if (str_Att.empty() || CurrentAnimation() != str_Att) return;
  // The hit is the latest fixed step's, not the one that started the swing: a victim who has left
  // the line by the event key is spared.
  if (hitPlayer) {
    if (enemyType == ENEMY_TYPE::MELEE) {
      GameManager* game = GameManager::Instance.Get();
      if (hitPlayer.CompareTag("BodyPlayer")) {
        if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnPlayerDie(true);
        if (game) game->gameState = GameManager::GAMESTATE::LOSE;
      } else if (hitPlayer.name() == "Hostage_Female") {
        if (HostageManager* hostage = hitPlayer.object()->GetComponent<HostageManager>()) hostage->OnDie_(true);
        if (game) game->gameState = GameManager::GAMESTATE::LOSE;
      }
    }
    SoundManager::PlayIfAny(&SoundManager::acMeleeAttack);
  }
  if (enemyType == ENEMY_TYPE::RANGE) FireArrow();
}

void EnemyBase::FireArrow() {
  ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get();
  ObjectPooler* arrows = pools ? pools->arrowPooler.Get() : nullptr;
  if (!arrows) return;
  dv::SceneObject* arrow = arrows->GetPooledObject();
  float facing = Facing();
  // Scale 1 fires from the left point at velocity -4, scale -1 from the right one at 4; the arrow
  // takes the same scale, so it points the way it flies.
  dv::Vector2 at = PositionOf(facing > 0 ? leftAttack : rightAttack);
  dv::Transform& t = arrow->transform();
  t.SetPosition({at.x, at.y, t.position().z});
  t.SetLocalScale({facing, t.localScale().y, 0});
  // Shown only once it is placed, so a reused arrow does not appear where it last was.
  arrow->SetActive(true);
  if (dv::RigidBody* body2D = arrow->GetComponent<dv::RigidBody>()) body2D->SetVelocity({facing > 0 ? -4.0f : 4.0f, 0});
  SoundManager::PlayIfAny(&SoundManager::acMeleeAttack);
}

void EnemyBase::OnDie_() {
  // Death may be reported more than once; a second pass would raise enemyKill again and could call
  // OnWin again.
  if (_charStage == CHAR_STATE::DIE) return;
  PlayAnim(str_Lose, false);
  _charStage = CHAR_STATE::DIE;
  if (dv::RigidBody* body2D = rig.Get()) {
    body2D->SetVelocity({0, 0});
    body2D->SetRotation(0);
    body2D->SetConstraints(dv::kFreezeRotation);
  }
  object().SetLayer(kCorpseLayer);
  for (dv::Ref<dv::SceneObject>* part : {&body, &head})
    if (dv::SceneObject* o = part->Get()) o->SetActive(false);
  if (dv::ParticleEffect* blood = pBlood.Get()) blood->Play();
  if (dv::SceneObject* s = skull.Get()) s->SetActive(true);
  if (GameManager* game = GameManager::Instance.Get()) game->enemyKill += 1;
  MapLevelManager* map = MapLevelManager::Instance.Get();
  // Removal comes before the emptiness test below. With two enemies the first death leaves one on
  // the list and the second leaves none, which wins the KILL level.
  if (map) std::erase_if(map->lstAllEnemies, [this](const dv::Ref<EnemyBase>& e) { return e.Get() == this; });
  SoundManager::PlayIfAny(&SoundManager::acEnemyDie);
  if (map && map->questType == MapLevelManager::QUEST_TYPE::KILL && map->lstAllEnemies.empty())
    if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnWin(false);
}

void EnemyBase::OnTriggerEnter(dv::Collider& other) {
  if (_charStage != CHAR_STATE::PLAYING) return;
  dv::SceneObject& o = other.object();
  bool lava = o.CompareTag("Trap_Lava"), arrow = o.CompareTag("arrow");
  if (!lava && !arrow && !o.CompareTag("Trap_Other") && !o.CompareTag("Trap_Gas")) return;
  OnDie_();
  ObjectPoolerManager* pools = ObjectPoolerManager::Instance.Get();
  if (lava && pools) {
    if (ObjectPooler* effects = pools->effectDestroyPooler.Get()) {
      dv::SceneObject* effect = effects->GetPooledObject();
      effect->transform().SetPosition(transform().position());
      effect->SetActive(true);
    }
  } else if (arrow) {
    // Arrows come from a pool, so a spent one is switched off, not destroyed.
    o.SetActive(false);
  }
}

void EnemyBase::ChoosePlayer(int i) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  // 0 selects sdaP1 and 1 selects sdaP2; other numbers leave the enemy as it is.
  if (!sa || (i != 0 && i != 1)) return;
  sa->SwitchData(i == 0 ? sdaP1 : sdaP2);
  PlayAnim(str_idle, true);
}

void EnemyBase::PlayAnim(const std::string& anim_, bool isLoop) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  // Callers ask for the same animation step after step; without the name test it would restart
  // each time and never get past its beginning.
  if (!sa || !sa->valid() || sa->CurrentAnimationName() == anim_) return;
  sa->state().SetAnimation(0, anim_, isLoop);
}

float EnemyBase::Facing() {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  // Without a skeleton the enemy counts as facing left.
  return sa ? sa->facing() : 1.0f;
}

void EnemyBase::Face(float scale) {
  if (dv::SkeletonAnimation* sa = saPlayer.Get()) sa->SetFacing(scale);
}

const std::string& EnemyBase::CurrentAnimation() {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  return sa ? sa->CurrentAnimationName() : kNone;
}

// The probe results are not listed, since OnFixedStep works them out anew.
DV_COMPONENT(EnemyBase) {
  type.Field("skull", &EnemyBase::skull)
      .Field("pBlood", &EnemyBase::pBlood)
      .Field("enemyType", &EnemyBase::enemyType)
      .Field("_charStage", &EnemyBase::_charStage)
      .Field("isReadOnly", &EnemyBase::isReadOnly)
      .Field("sdaP1", &EnemyBase::sdaP1)
      .Field("sdaP2", &EnemyBase::sdaP2)
      .Field("saPlayer", &EnemyBase::saPlayer)
      .Field("str_idle", &EnemyBase::str_idle)
      .Field("str_Win", &EnemyBase::str_Win)
      .Field("str_Lose", &EnemyBase::str_Lose)
      .Field("str_Att", &EnemyBase::str_Att)
      .Field("str_Run", &EnemyBase::str_Run)
      .Field("moveSpeed", &EnemyBase::moveSpeed)
      .Field("rig", &EnemyBase::rig)
      .Field("lmColl", &EnemyBase::lmColl)
      .Field("lmPlayer", &EnemyBase::lmPlayer)
      .Field("lmMapObject", &EnemyBase::lmMapObject)
      .Field("isRangerAtt", &EnemyBase::isRangerAtt)
      .Field("gGround", &EnemyBase::gGround)
      .Field("body", &EnemyBase::body)
      .Field("head", &EnemyBase::head)
      .Field("center", &EnemyBase::center)
      .Field("left", &EnemyBase::left)
      .Field("right", &EnemyBase::right)
      .Field("ground", &EnemyBase::ground)
      .Field("leftAttack", &EnemyBase::leftAttack)
      .Field("rightAttack", &EnemyBase::rightAttack)
      .Field("target", &EnemyBase::target)
      .Method("ChoosePlayer", &EnemyBase::ChoosePlayer);
}
