#pragma once
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace dv {

class RectLayout;

// A vertical list in a window: `content` (a child) moves up and down under a drag
// and is drawn and hit only inside the scroll view's own rect. normalizedPosition
// is 1 at the top of the content and 0 at its bottom; write it to scroll.
class ScrollView : public PointerHandler {
 public:
  Ref<RectLayout> content;
  float normalizedPosition = 1;

  // How far the content can move: its height beyond the view's (canvas units).
  float scrollableHeight() const { return scrollable_; }

  bool ClipsChildren() const override { return true; }
  bool TakesDrag() const override { return true; }
  void OnPointerDrag(const PointerEvent& event) override;
  void Sync() override;
  void BeforeChildLayout(const UiRect& rect) override;

 private:
  float scrollable_ = 0;
};

}  // namespace dv
