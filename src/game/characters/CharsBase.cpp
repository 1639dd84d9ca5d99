/*
 * Holds what the level's non-hero characters share: death by a strike, the choice between two
 * skeletons, and thin wrappers over the skeleton animation. OnDie_ is where a hostage's death
 * becomes a lost level, passing the news to GameManager, the hero and the level map. The wrappers
 * do nothing when no skeleton is set.
 */
#include "game/characters/CharsBase.h"

#include "game/characters/PlayerManager.h"
#include "game/levelplay/GameManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "screens/SoundManager.h"

void CharsBase::OnDie_(bool effect) {
  // Cleared for every kind of character, before the hostage test, so an enemy's call has this
  // effect alone.
  isContinueDetect = false;
  if (_charType != CHAR_TYPE::HOSTAGE) return;
  GameManager* game = GameManager::Instance.Get();
  // A level already won stays won: the hostage then keeps its state and animation, and just the
  // sound below plays. With no GameManager the level counts as not won.
  if (!game || game->gameState != GameManager::GAMESTATE::WIN) {
    _charStage = CHAR_STATE::DIE;
    if (game) game->gameState = GameManager::GAMESTATE::LOSE;
    PlayAnim(str_Lose, false);
    if (PlayerManager* hero = PlayerManager::Instance.Get()) hero->OnPlayerDie(effect);
    if (MapLevelManager* map = MapLevelManager::Instance.Get()) map->OnLose();
  }
  SoundManager::PlayIfAny(&SoundManager::acPrincessDie);
}

void CharsBase::ChoosePlayer(int i) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  if (!sa || (i != 0 && i != 1)) return;
  // 0 picks sdaP1 and 1 picks sdaP2; other values were turned away above. Idle is started after
  // the switch, so it plays on the chosen skeleton.
  sa->SwitchData(i == 0 ? sdaP1 : sdaP2);
  PlayAnim(str_idle, true);
}

void CharsBase::PlayAnim(const std::string& anim_, bool isLoop) {
  dv::SkeletonAnimation* sa = saPlayer.Get();
  if (sa && sa->valid()) sa->state().SetAnimation(0, anim_, isLoop);
}

void CharsBase::Face(float scale) {
  if (dv::SkeletonAnimation* sa = saPlayer.Get()) sa->SetFacing(scale);
}

const std::string& CharsBase::CurrentAnimation() {
  // Static because the function returns a reference, which must outlive the call when there is no
  // skeleton.
  static const std::string none;
  dv::SkeletonAnimation* sa = saPlayer.Get();
  return sa ? sa->CurrentAnimationName() : none;
}

DV_COMPONENT(CharsBase) {
  type.Field("skull", &CharsBase::skull)
      .Field("_charStage", &CharsBase::_charStage)
      .Field("_charType", &CharsBase::_charType)
      .Field("isReadOnly", &CharsBase::isReadOnly)
      .Field("sdaP1", &CharsBase::sdaP1)
      .Field("sdaP2", &CharsBase::sdaP2)
      .Field("saPlayer", &CharsBase::saPlayer)
      .Field("str_idle", &CharsBase::str_idle)
      .Field("str_Win", &CharsBase::str_Win)
      .Field("str_Lose", &CharsBase::str_Lose)
      .Field("strAtt", &CharsBase::strAtt)
      .Field("str_Win2", &CharsBase::str_Win2)
      .Method("ChoosePlayer", &CharsBase::ChoosePlayer);
}
