#pragma once
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTypes.h"
#include "platform/engine/Ref.h"

namespace dv {
class SkeletonAnimation;
class SkeletonData;
}  // namespace dv

// A character of the level other than the hero: its state, kind, skeleton and
// animation names, and the death by a strike.
class CharsBase : public dv::Component {
 public:
  enum class CHAR_TYPE : int32_t { ENEMY = 0, HOSTAGE = 1 };
  enum class CHAR_STATE : int32_t { PLAYING = 0, DIE = 1, WIN = 2, RUNNING = 3 };

  dv::Ref<dv::SceneObject> skull;
  CHAR_STATE _charStage = CHAR_STATE::PLAYING;
  CHAR_TYPE _charType = CHAR_TYPE::ENEMY;
  bool isReadOnly = true;
  dv::AssetRef<dv::SkeletonData> sdaP1, sdaP2;
  dv::Ref<dv::SkeletonAnimation> saPlayer;
  std::string str_idle, str_Win, str_Lose, strAtt, str_Win2;

  void ChoosePlayer(int i);
  // Always (re)starts the animation, unlike the hero's and the enemies'.
  void PlayAnim(const std::string& anim_, bool isLoop);
  void OnDie_(bool effect);

 protected:
  bool isContinueDetect = true;
  // The skeleton's horizontal scale: positive faces right.
  void Face(float scale);
  const std::string& CurrentAnimation();
};

DV_ENUM(CharsBase::CHAR_TYPE, {"ENEMY", 0}, {"HOSTAGE", 1});
DV_ENUM(CharsBase::CHAR_STATE, {"PLAYING", 0}, {"DIE", 1}, {"WIN", 2}, {"RUNNING", 3});
