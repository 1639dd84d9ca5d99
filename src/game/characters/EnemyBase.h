#pragma once
#include <string>

#include "platform/anim/AnimationListeners.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"

namespace dv {
class ParticleEffect;
class RigidBody;
class SkeletonAnimation;
class SkeletonData;
class Transform;
}  // namespace dv

class HostageManager;
class PlayerManager;

// An enemy standing on the ground and watching left and right along two sight lines:
// it chases (melee), shoots (ranged) or roars in place (monster) at the hero or the
// hostage it sees, and strikes whoever stands on its attack line. Its artwork faces
// left at positive scale.
class EnemyBase : public dv::Component {
 public:
  enum class ENEMY_TYPE : int32_t { MELEE = 0, RANGE = 1, MONSTER = 2 };
  enum class CHAR_STATE : int32_t { PLAYING = 0, DIE = 1, WIN = 2, RUNNING = 3 };

  dv::Ref<dv::SceneObject> skull;
  dv::Ref<dv::ParticleEffect> pBlood;
  ENEMY_TYPE enemyType = ENEMY_TYPE::MELEE;
  CHAR_STATE _charStage = CHAR_STATE::PLAYING;
  bool isReadOnly = false;
  dv::AssetRef<dv::SkeletonData> sdaP1, sdaP2;
  dv::Ref<dv::SkeletonAnimation> saPlayer;
  std::string str_idle, str_Win, str_Lose, str_Att, str_Run;
  float moveSpeed = 0;
  dv::Ref<dv::RigidBody> rig;
  dv::LayerMask lmColl, lmPlayer, lmMapObject;
  bool isRangerAtt = false;
  dv::Ref<dv::SceneObject> gGround;
  dv::Ref<dv::SceneObject> body;
  dv::Ref<dv::SceneObject> head;
  dv::Ref<dv::Transform> center, left, right, ground, leftAttack, rightAttack;
  dv::Ref<dv::SceneObject> target;

  // Results of the current step's probes, kept in fields and reused.
  dv::PhysicsHit hit2D, hit2D_1, hitPlayer;
  bool hitDown = false;
  dv::Vector2 vEnd, vStart, _vEnd, _vStart, vStartForward, vEndForward, _vStartHitDown, _vEndHitDown;
  bool _isCanMoveToTarget = false;

  void ChoosePlayer(int i);
  void PlayAnim(const std::string& anim_, bool isLoop);
  void HitDownMapObject();
  virtual void OnMoveToTarget();
  virtual void OnPrepareAttack();
  virtual void OnDie_();

  void OnStart() override;
  void OnFixedStep() override;
  void OnTriggerEnter(dv::Collider& other) override;
  void OnDestroy() override;

 private:
  bool shoot = false;
  dv::Ref<EnemyBase> ebTarget;
  dv::Ref<HostageManager> hmTarget;
  dv::Ref<PlayerManager> pmTarget;

  // One sight line's result: chase a live hero or hostage it met first.
  void Watch(const dv::PhysicsHit& hit);
  void OnAnimationEvent(dv::TrackEntry& entry, const dv::EventKey& e);
  void FireArrow();
  float Facing();  // the skeleton's horizontal scale; positive faces left
  void Face(float scale);
  const std::string& CurrentAnimation();
  dv::AnimationListeners listeners_;
};

DV_ENUM(EnemyBase::ENEMY_TYPE, {"MELEE", 0}, {"RANGE", 1}, {"MONSTER", 2});
DV_ENUM(EnemyBase::CHAR_STATE, {"PLAYING", 0}, {"DIE", 1}, {"WIN", 2}, {"RUNNING", 3});
