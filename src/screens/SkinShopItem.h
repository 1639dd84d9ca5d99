#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class ImageWidget;
class TextWidget;
}  // namespace dv

// One card of the skin shop's grid: the hero's icon and name, a lock while the skin
// is not owned, and a frame on the hero being worn. It reaches the shop through the menu.
class SkinShopItem : public dv::Component {
 public:
  int index = 0;
  dv::Ref<dv::ImageWidget> icon;
  dv::Ref<dv::ImageWidget> bouder;
  dv::Ref<dv::TextWidget> nameText;
  dv::Ref<dv::SceneObject> lockObj;

  void DisplayBegin();
  void Unlock();
  void Click();
};
