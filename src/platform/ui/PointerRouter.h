#pragma once
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace dv {

class AdNetwork;
class InputSystem;
class NoticeBoard;
class UiSystem;

// Gives the primary pointer's presses to the UI: a press goes to the handler of
// the topmost widget under it (notices first, then the ad overlay), moves go to that handler,
// and the release tells it whether it happened over it (a click). A press that
// becomes a drag over a button inside a scroll view moves to the scroll view.
// The raw pointer stays readable by game code, except for presses the notices or the ad overlay take.
class PointerRouter {
 public:
  // Canvas units a press may move before a scroll view takes it over.
  static constexpr float kDragThreshold = 12;

  void Route(UiSystem& ui, InputSystem& input, AdNetwork* ads, NoticeBoard* notices);
  PointerHandler* pressed() const { return static_cast<PointerHandler*>(pressed_.Get()); }

 private:
  void Down(UiSystem& ui, InputSystem& input, AdNetwork* ads, NoticeBoard* notices, Vector2 at);
  void Move(UiSystem& ui, Vector2 at);
  void Up(UiSystem& ui, AdNetwork* ads, NoticeBoard* notices, Vector2 at);

  Ref<Component> pressed_;
  bool pressOnAd_ = false;
  bool pressOnNotice_ = false;
  bool dragging_ = false;
  PointerEvent event_{};
};

}  // namespace dv
