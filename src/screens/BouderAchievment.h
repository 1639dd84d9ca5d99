#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class ImageWidget;
class TextWidget;
}  // namespace dv

// One row of the achievements popup: the current tier of achievement `index`, its
// progress and reward, and the claim button under a cover until the tier is passed.
class BouderAchievment : public dv::Component {
 public:
  int index = 0;
  dv::Ref<dv::TextWidget> nameQuestText, desQuestText, rewardText, processText;
  dv::Ref<dv::ImageWidget> fillImg;
  dv::Ref<dv::SceneObject> lockClaim;

  void DisplayContent();
  void BtnClaim();

  void OnEnable() override;

 private:
  int currentLevel = 0;  // the tier shown by the last refresh
};
