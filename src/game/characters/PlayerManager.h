#pragma once
#include <string>

#include "platform/anim/AnimationListeners.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsHit.h"

namespace dv {
class Collider;
class RigidBody;
class SkeletonAnimation;
class SkeletonData;
class Transform;
}  // namespace dv

class EnemyBase;

// The hero: idle and blinking until the level's key pins are gone, then walking the
// way he faces, probing ahead for blockers and stones and under his feet for ground.
class PlayerManager : public dv::Component {
 public:
  enum class P_STATE : int32_t { PLAYING = 0, DIE = 1, WIN = 2, RUNNING = 3 };

  dv::Ref<dv::SceneObject> skull;
  static inline dv::Ref<PlayerManager> Instance;
  dv::Ref<dv::SceneObject> effectDie;
  dv::AssetRef<dv::SkeletonData> sdaP1, sdaP2;
  std::string str_idle, str_Win, str_Win2, str_Lose, str_Move, str_Att, str_OpenWithoutSword, str_OpenWithSword,
      str_MoveWithSword, str_Blink;
  bool isTakeSword = false;
  dv::LayerMask lmColl;
  dv::LayerMask lmMapObject;
  dv::Ref<dv::SkeletonAnimation> saPlayer;
  dv::Ref<dv::RigidBody> _rig2D;
  float moveSpeed = 1.5f;
  P_STATE pState = P_STATE::PLAYING;
  bool beginMove = false;
  bool isMoveLeft = false;
  bool isMoveRight = false;
  dv::PhysicsHit hit2D, hitDown, hitForward;
  dv::Ref<EnemyBase> enBase;
  static constexpr float timeConst = 2.0f;
  float timeBlink = 0;
  dv::Ref<dv::Transform> leftCheckStick, rightCheckStick, leftJump, rightJump, ground, body;
  bool isJump = false;
  bool win = false;

  void CheckStickBarrier();
  void HitDownMapObject();
  void CheckVatCan();
  void PrepareRotate();
  void MoveLeft();
  void MoveRight();
  void HeroJump();
  void HeroBlink();
  void OnIdleState();
  void PlayAnim(const std::string& anim_, bool isLoop);
  void MoveToTarget();
  void ChoosePlayer(int i);
  bool IsCanMove() const { return true; }
  // A "ChangeDir" zone met by the hero's trigger: turn to the zone's side.
  void OnChangeDir(const dv::SceneObject& zone);

  // Actions and outcomes.
  void OnAttackEnemy(EnemyBase* _enBase);
  void OnTakeSword(dv::Transform& _tr);
  void OnPlayerDie(bool effect);
  void OnWin(bool playcollect);
  // The hero of this level is alive and the level is not won: hazards may kill him.
  static bool CanDie();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnTriggerEnter(dv::Collider& other) override;
  void OnDestroy() override;

 private:
  dv::Routine IEWait();
  dv::Routine delayWin();
  dv::Routine ISShowWin();
  dv::Routine IEWaitToIdleAfterAttack();
  void OnAnimationComplete(dv::TrackEntry& entry);
  void OnAnimationEvent(dv::TrackEntry& entry, const dv::EventKey& e);
  void ApplySkin(const std::string& name);
  void DeathCheck();
  void StandStill(float verticalVelocity);
  dv::AnimationListeners listeners_;

  dv::Routine delayMove();
  void Walk(float direction);
  bool FacingLeft();
  // One of the four win or opening animations is on track 0: nothing moves.
  bool InWinAnimation();
  const std::string& CurrentAnimation();
};

DV_ENUM(PlayerManager::P_STATE, {"PLAYING", 0}, {"DIE", 1}, {"WIN", 2}, {"RUNNING", 3});
