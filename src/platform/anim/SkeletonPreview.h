#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {

class SkeletonAnimation;
class TextRenderer;

// Shows every animation of a skeleton in turn, with its name and skin, so art
// and timing can be checked in a window or a screenshot.
class SkeletonPreview : public Component {
 public:
  Ref<SkeletonAnimation> target;
  Ref<TextRenderer> label;
  float secondsEach = 2;
  // Skins combined over the default one, as a game would build "new-skin".
  std::vector<std::string> skins;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Show(size_t index);

  std::vector<std::string> names_;
  size_t current_ = 0;
  float shown_ = 0;
};

}  // namespace dv
