/*
 * Runs the hero from spawn to win or loss. Each fixed step probes for a stick barrier, an obstacle
 * ahead and the ground, and the rest of the step reads those stored hits to hop, walk or stop.
 * Once the level's sticks are gone and he stands on ground he sets off by himself; with the sword,
 * a direction zone starts him. Triggers and calls from other components make him turn, attack, win
 * or die, and pState, the game state and the current animation's name decide what is still
 * accepted. Short timed routines then report the result to MapLevelManager.
 */
#include "game/characters/PlayerManager.h"

#include "game/characters/EnemyBase.h"
#include "game/levelplay/GameManager.h"
#include "persistence/DataController.h"
#include "persistence/DataParam.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "screens/SoundManager.h"

namespace {
// CurrentAnimation returns a reference, so the "no skeleton" answer needs a string that outlives
// the call.
const std::string kNone;

// An unset point counts as the origin, so a probe using it starts or ends at (0, 0).
dv::Vector2 PositionOf(const dv::Ref<dv::Transform>& t) { return t ? t->position().xy() : dv::Vector2{}; }
}  // namespace

void PlayerManager::OnCreate() {
  // Set before the early returns below, so others can find the hero even when the save data or
  // skeleton is absent.
  Instance = this;
  DataController* data = DataController::instance.Get();
  dv::SkeletonAnimation* sa = saPlayer.Get();
  if (!data || !sa) return;
  if (!sa->valid()) sa->Initialize(false);  // the skeleton may be created after the hero
  if (!sa->valid()) return;
  const auto& infos = data->heroData.infos;
  int hero = DataParam::currentHero;
  // Corrupt save data can name a hero outside the catalogue: the authored skin stays.
  if (hero < 0 || hero >= static_cast<int>(infos.size())) {
    dv::Log::Warning("PlayerManager: selected hero " + std::to_string(hero) + " is not in the catalogue");
    return;
  }
  ApplySkin(infos[hero].nameSkin);
}

// A fresh "new-skin" holding the named skin of the hero's skeleton, shown at once.
void PlayerManager::ApplySkin(const std::string& name) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  if (!sa || !sa->valid()) return;
  // A name the skeleton lacks leaves the current skin in place.
  const dv::Skin* chosen = sa->skeleton().data().FindSkin(name);
  if (!chosen) {
    dv::Log::Warning("PlayerManager: the skeleton has no skin " + name);
    return;
  }
  dv::Skin skin("new-skin");
  skin.AddSkin(*chosen);
  sa->skeleton().SetSkin(std::move(skin));
  // Slots keep the old skin's attachments until they are reset. The reset also drops what the
  // running animation had set on them, so ApplyState poses it again.
  sa->skeleton().SetSlotsToSetupPose();
  sa->ApplyState();
}

void PlayerManager::OnStart() {
  if (GameManager* game = GameManager::Instance.Get()) game->gTargetFollow = &object();
  OnIdleState();
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) {
    listeners_.OnComplete(*sa, *this, &PlayerManager::OnAnimationComplete);
    listeners_.OnEvent(*sa, *this, &PlayerManager::OnAnimationEvent);
  }
}

void PlayerManager::OnDestroy() {
  // Another hero may have registered himself by now; his entry must survive this one's
  // destruction.
  if (Instance.Get() == this) Instance = nullptr;
  listeners_.RemoveAll();
}

void PlayerManager::OnUpdate() {
  // The blink timer advances only during idle and keeps its value in between, so separate idle
  // spells add up to one blink.
  if (!str_idle.empty() && CurrentAnimation() == str_idle) HeroBlink();
}

void PlayerManager::OnFixedStep() {
  GameManager* game = GameManager::Instance.Get();
  if (!game || !game->playerMove) return;
  if (InWinAnimation()) return;
  // The three probes come first because the jump and walk decisions below read hit2D, hitForward
  // and hitDown.
  CheckStickBarrier();
  CheckVatCan();
  HitDownMapObject();
  if (hitDown) {
    // Landing allows the next hop. The automatic start also needs an empty stick list and no
    // sword; a hero with the sword waits for OnChangeDir.
    isJump = false;
    MapLevelManager* map = game->mapLevel.Get();
    if (!beginMove && !isTakeSword && map && map->lstAllStick.empty()) PrepareRotate();
  }
  // A stone makes him hop unless it is named FallingStone; an object tagged Chan does so under any
  // name. isJump stops a second hop until the ground probe hits again.
  if (hitForward && !hitForward.CompareTag("Wall_Bottom") &&
      ((hitForward.CompareTag("Tag_Stone") && hitForward.name() != "FallingStone") || hitForward.CompareTag("Chan")))
    HeroJump();
  if (!beginMove || game->gameState == GameManager::GAMESTATE::WIN) return;
  if (isMoveLeft) MoveLeft();
  else if (isMoveRight) MoveRight();
}

void PlayerManager::CheckStickBarrier() {
  if (pState == P_STATE::DIE) return;
  dv::Vector2 end = PositionOf(FacingLeft() ? leftCheckStick : rightCheckStick);
  // Cast from the body towards the side he faces; Walk treats a hit as a closed path.
  hit2D = dv::Physics::Linecast(PositionOf(body), end, lmColl);
}

void PlayerManager::HitDownMapObject() {
  if (pState == P_STATE::DIE) return;
  dv::Vector2 from = PositionOf(ground);
  // The probe is short: with the feet at y 1.0 it reaches down to 0.85, so he counts as airborne
  // soon after leaving the ground.
  hitDown = dv::Physics::Linecast(from, {from.x, from.y - 0.15f}, lmMapObject);
}

void PlayerManager::CheckVatCan() {
  // While he is not under way the previous hitForward stays as it was.
  if (pState == P_STATE::DIE || !beginMove) return;
  dv::Vector2 end = PositionOf(FacingLeft() ? leftJump : rightJump);
  hitForward = dv::Physics::Linecast(PositionOf(ground), end, lmMapObject);
}

void PlayerManager::PrepareRotate() {
  GameManager* game = GameManager::Instance.Get();
  if (game && game->playerMove) StartRoutine(delayMove());
}

dv::Routine PlayerManager::delayMove() {
  co_await dv::Wait(0.25);
  // Checked again after the wait, since in that quarter second he may have taken the sword, died,
  // won or lost his footing.
  if (InWinAnimation() || isTakeSword || pState == P_STATE::DIE || pState == P_STATE::WIN || !hitDown) co_return;
  beginMove = true;
  // The direction is read from his facing now, not when the wait began, so a turn in between
  // counts.
  isMoveLeft = FacingLeft();
  isMoveRight = !isMoveLeft;
}

void PlayerManager::MoveLeft() { Walk(-1); }
void PlayerManager::MoveRight() { Walk(1); }

void PlayerManager::Walk(float direction) {
  dv::RigidBody* rig = _rig2D.Get();
  if (!rig) return;
  // Vertical speed is passed through in each branch, so walking does not cancel a fall or a hop.
  float vy = rig->velocity().y;
  // A barrier ahead holds him in idle, but with the sword in hand he walks on regardless of hit2D.
  if (hit2D && !isTakeSword) {
    if (pState == P_STATE::DIE) return;
    rig->SetVelocity({0, vy});
    if (!InWinAnimation()) PlayAnim(str_idle, true);
    return;
  }
  if (pState == P_STATE::DIE) {
    rig->SetVelocity({0, vy});
    return;
  }
  // For example, direction -1, moveSpeed 2 and a fall of -3 give (-2, -3).
  rig->SetVelocity({direction * moveSpeed, vy});
  if (!InWinAnimation()) PlayAnim(isTakeSword ? str_MoveWithSword : str_Move, true);
}

void PlayerManager::HeroJump() {
  if (pState == P_STATE::DIE || pState == P_STATE::WIN || isJump) return;
  dv::SkeletonAnimation* sa = saPlayer.Get();
  float forward = sa ? sa->facing() : 1.0f;
  // Facing right gives (1, 4). When Walk follows in the same step it sets its own horizontal speed
  // and leaves the vertical part alone.
  if (dv::RigidBody* rig = _rig2D.Get()) rig->SetVelocity({forward, 4.0f});
  isJump = true;
}

void PlayerManager::HeroBlink() {
  timeBlink += dv::Time::deltaTime();
  if (timeBlink < timeConst) return;
  // The blink goes on track 1, over the body animation that PlayAnim keeps on track 0.
  if (dv::SkeletonAnimation* sa = saPlayer.Get()) sa->state().SetAnimation(1, str_Blink, false);
  timeBlink = 0;
}

void PlayerManager::OnIdleState() {
  pState = P_STATE::PLAYING;
  if (dv::RigidBody* rig = _rig2D.Get()) rig->SetVelocity({0, 0});
  // Walking has to be started afresh after this: by the ground and stick checks in OnFixedStep, or
  // by OnChangeDir once he has the sword.
  beginMove = false;
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) sa->state().SetAnimation(1, str_Blink, false);
  PlayAnim(str_idle, true);
}

void PlayerManager::PlayAnim(const std::string& anim_, bool isLoop) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  if (!sa || !sa->valid()) return;
  dv::TrackEntry* current = sa->state().GetCurrent(0);
  // Walk asks for the same animation every step; without this test it would restart each time and
  // never get past its first frames. The loop flag of such a repeated call has no effect.
  if (current && current->animationName() == anim_) return;
  sa->state().SetAnimation(0, anim_, isLoop);
}

void PlayerManager::OnChangeDir(const dv::SceneObject& zone) {
  // The zone's horizontal scale carries the direction: 1 sends him right, -1 left, and 0 counts as
  // left.
  float s = zone.transform().localScale().x;
  isMoveLeft = s <= 0;
  isMoveRight = s > 0;
  // Without the sword a zone only turns him; starting to walk is left to delayMove.
  if (isTakeSword) beginMove = true;
  if (dv::SkeletonAnimation* sa = saPlayer.Get()) sa->SetFacing(s > 0 ? 1.0f : -1.0f);
}

void PlayerManager::OnAttackEnemy(EnemyBase* _enBase) {
  // Only remembered here; the enemy dies later, when the attack animation reaches its event key
  // and OnAnimationEvent reads enBase.
  enBase = _enBase;
  PlayAnim(str_Att, false);
  if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->trTarget = nullptr;
  beginMove = isMoveLeft = isMoveRight = false;
  if (dv::RigidBody* rig = _rig2D.Get()) rig->SetVelocity({0, 0});
  StartRoutine(IEWaitToIdleAfterAttack());
}

dv::Routine PlayerManager::IEWaitToIdleAfterAttack() {
  co_await dv::Wait(1.0);
  OnIdleState();
}

// The blow lands at the attack animation's event key.
void PlayerManager::OnAnimationEvent(dv::TrackEntry& entry, const dv::EventKey&) {
  // Other animations can carry event keys too, so the entry must be the attack; an unset str_Att
  // matches nothing.
  if (str_Att.empty() || entry.animationName() != str_Att) return;
  if (EnemyBase* enemy = enBase.Get()) enemy->OnDie_();
}

void PlayerManager::OnTakeSword(dv::Transform& _tr) {
  isTakeSword = true;
  _tr.object().SetActive(false);
  GameManager* game = GameManager::Instance.Get();
  // Test mode takes a fixed skin and does not consult the hero catalogue.
  if (game && game->isTest) {
    ApplySkin("kiem");
  } else if (DataController* data = DataController::instance.Get()) {
    const auto& infos = data->heroData.infos;
    int hero = DataParam::currentHero;
    if (hero >= 0 && hero < static_cast<int>(infos.size())) ApplySkin(infos[hero].nameSkinSword);
    else dv::Log::Warning("PlayerManager: selected hero " + std::to_string(hero) + " is not in the catalogue");
  }
  SoundManager::PlayIfAny(&SoundManager::acTakeSword);
  // He stops at the pickup, with both directions cleared, until a ChangeDir zone sets a direction
  // and beginMove.
  isMoveLeft = isMoveRight = false;
  OnIdleState();
}

void PlayerManager::OnPlayerDie(bool effect) {
  GameManager* game = GameManager::Instance.Get();
  // A won level stays won: neither the hero's state nor the game state changes after that.
  if (game && game->gameState == GameManager::GAMESTATE::WIN) return;
  pState = P_STATE::DIE;
  if (game) game->gameState = GameManager::GAMESTATE::LOSE;
  StandStill(0);
  // Going through idle first gives PlayAnim a different current name, so str_Lose below starts
  // from its beginning even if it was already showing.
  PlayAnim(str_idle, true);
  for (auto* ref : {&effectDie, &skull})
    if (dv::SceneObject* o = ref->Get()) o->SetActive(effect);
  SoundManager::PlayIfAny(&SoundManager::acHeroDie);
  // Fades the blink out of track 1 over 0.2 seconds, so it does not stay on top of the losing
  // animation.
  if (dv::SkeletonAnimation* sa = saPlayer.Get(); sa && sa->valid()) sa->state().SetEmptyAnimation(1, 0.2f);
  PlayAnim(str_Lose, false);
  StartRoutine(IEWait());
}

dv::Routine PlayerManager::IEWait() {
  co_await dv::Wait(0.1);
  if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->OnLose();
}

void PlayerManager::OnTriggerEnter(dv::Collider& other) {
  dv::SceneObject& o = other.object();
  if (o.CompareTag("ChangeDir")) {
    OnChangeDir(o);
  } else if (o.CompareTag("Trap_Other")) {
    DeathCheck();
  } else if (o.CompareTag("arrow")) {
    // The arrow is used up even when DeathCheck finds that he cannot die.
    o.SetActive(false);
    DeathCheck();
  }
}

// No horizontal motion, the given vertical speed, upright and kept upright.
void PlayerManager::StandStill(float verticalVelocity) {
  if (dv::RigidBody* rig = _rig2D.Get()) {
    rig->SetVelocity({0, verticalVelocity});
    rig->SetRotation(0);
    rig->SetFreezeRotation(true);
  }
}

void PlayerManager::DeathCheck() {
  // CanDie looks at the registered hero, so the check that this is that hero keeps the answer and
  // the death on one object.
  if (Instance.Get() == this && CanDie()) OnPlayerDie(true);
}

bool PlayerManager::CanDie() {
  PlayerManager* hero = Instance.Get();
  // A hero already dead or in his win state cannot be killed again.
  if (!hero || (hero->pState != P_STATE::PLAYING && hero->pState != P_STATE::RUNNING)) return false;
  GameManager* game = GameManager::Instance.Get();
  return !(game && game->gameState == GameManager::GAMESTATE::WIN);
}

void PlayerManager::OnWin(bool playcollect) {
  StandStill(_rig2D ? _rig2D->velocity().y : 0);
  beginMove = false;
  // Two ways to the result: false goes straight to ISShowWin, true plays the opening animation
  // first and OnAnimationComplete starts ISShowWin when it ends.
  if (!playcollect) {
    StartRoutine(ISShowWin());
    return;
  }
  // The hostage calls OnWin(true) on touch and again after her own animation; the second call only
  // stops him again.
  if (win) return;
  PlayAnim(isTakeSword ? str_OpenWithSword : str_OpenWithoutSword, false);
  win = true;
  isMoveLeft = isMoveRight = false;
  StartRoutine(delayWin());
}

dv::Routine PlayerManager::delayWin() {
  co_await dv::Wait(1.0);
  // Dying within this second cancels the change to WIN.
  if (pState == P_STATE::DIE) co_return;
  if (GameManager* game = GameManager::Instance.Get()) game->gameState = GameManager::GAMESTATE::WIN;
  pState = P_STATE::WIN;
}

void PlayerManager::OnAnimationComplete(dv::TrackEntry&) {
  const std::string& current = CurrentAnimation();
  // Either opening animation leads on to the result; an empty name is refused so that it cannot
  // match an unset field.
  if (!current.empty() && (current == str_OpenWithSword || current == str_OpenWithoutSword)) StartRoutine(ISShowWin());
}

dv::Routine PlayerManager::ISShowWin() {
  // Two waits in a row: the win animation starts half a second after the call, and the map hears
  // of it after a full second.
  co_await dv::Wait(0.5);
  // A hero lying in str_Lose is not put into a win animation.
  bool dead = CurrentAnimation() == str_Lose && pState == P_STATE::DIE;
  if (!dead) {
    GameManager* game = GameManager::Instance.Get();
    MapLevelManager* map = game ? game->mapLevel.Get() : nullptr;
    if (map && map->questType == MapLevelManager::QUEST_TYPE::SAVE_HOSTAGE) PlayAnim(str_Win2, false);
    else PlayAnim(str_Win, true);
  }
  co_await dv::Wait(0.5);
  if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->OnWin();
}

void PlayerManager::MoveToTarget() {
  GameManager* game = GameManager::Instance.Get();
  if (!game || game->gameState != GameManager::GAMESTATE::PLAYING) return;
  // Unlike Walk, this sets the vertical speed to 0.
  if (dv::RigidBody* rig = _rig2D.Get()) rig->SetVelocity({FacingLeft() ? -moveSpeed : moveSpeed, 0});
  const std::string& current = CurrentAnimation();
  // An opening animation is left to finish, because its completion starts ISShowWin.
  if (current != str_OpenWithSword && current != str_OpenWithoutSword)
    PlayAnim(isTakeSword ? str_MoveWithSword : str_Move, true);
}

void PlayerManager::ChoosePlayer(int i) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  // Indexes other than 0 and 1 are ignored, leaving the current skeleton.
  if (!sa || (i != 0 && i != 1)) return;
  sa->SwitchData(i == 0 ? sdaP1 : sdaP2);
  PlayAnim(str_idle, true);
}

bool PlayerManager::FacingLeft() {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  // Negative facing is left, the reverse of the enemies, whose artwork faces left at positive
  // scale. Without a skeleton he counts as facing right.
  return sa && sa->facing() < 0;
}

const std::string& PlayerManager::CurrentAnimation() {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  return sa ? sa->CurrentAnimationName() : kNone;
}

bool PlayerManager::InWinAnimation() {
  const std::string& a = CurrentAnimation();
  // Without this, a missing animation would equal any win name left unset, and OnFixedStep would
  // stop moving him.
  if (a.empty()) return false;
  return a == str_Win || a == str_Win2 || a == str_OpenWithSword || a == str_OpenWithoutSword;
}

// The quoted names are independent of the C++ ones, so renaming a member leaves its registered
// name unchanged until the string is edited too.
DV_COMPONENT(PlayerManager) {
  type.Field("skull", &PlayerManager::skull);
  type.Field("effectDie", &PlayerManager::effectDie);
  type.Field("sdaP1", &PlayerManager::sdaP1);
  type.Field("sdaP2", &PlayerManager::sdaP2);
  type.Field("str_idle", &PlayerManager::str_idle);
  type.Field("str_Win", &PlayerManager::str_Win);
  type.Field("str_Win2", &PlayerManager::str_Win2);
  type.Field("str_Lose", &PlayerManager::str_Lose);
  type.Field("str_Move", &PlayerManager::str_Move);
  type.Field("str_Att", &PlayerManager::str_Att);
  type.Field("str_OpenWithoutSword", &PlayerManager::str_OpenWithoutSword);
  type.Field("str_OpenWithSword", &PlayerManager::str_OpenWithSword);
  type.Field("str_MoveWithSword", &PlayerManager::str_MoveWithSword);
  type.Field("str_Blink", &PlayerManager::str_Blink);
  type.Field("isTakeSword", &PlayerManager::isTakeSword);
  type.Field("lmColl", &PlayerManager::lmColl);
  type.Field("lmMapObject", &PlayerManager::lmMapObject);
  type.Field("saPlayer", &PlayerManager::saPlayer);
  type.Field("_rig2D", &PlayerManager::_rig2D);
  type.Field("moveSpeed", &PlayerManager::moveSpeed);
  type.Field("pState", &PlayerManager::pState);
  type.Field("beginMove", &PlayerManager::beginMove);
  type.Field("isMoveLeft", &PlayerManager::isMoveLeft);
  type.Field("isMoveRight", &PlayerManager::isMoveRight);
  type.Field("enBase", &PlayerManager::enBase);
  type.Field("timeBlink", &PlayerManager::timeBlink);
  type.Field("leftCheckStick", &PlayerManager::leftCheckStick);
  type.Field("rightCheckStick", &PlayerManager::rightCheckStick);
  type.Field("leftJump", &PlayerManager::leftJump);
  type.Field("rightJump", &PlayerManager::rightJump);
  type.Field("ground", &PlayerManager::ground);
  type.Field("body", &PlayerManager::body);
  type.Field("isJump", &PlayerManager::isJump);
  type.Field("win", &PlayerManager::win);
  type.Method("OnIdleState", &PlayerManager::OnIdleState);
  type.Method("MoveToTarget", &PlayerManager::MoveToTarget);
  type.Method("OnPlayerDie", &PlayerManager::OnPlayerDie);
  type.Method("OnWin", &PlayerManager::OnWin);
}
