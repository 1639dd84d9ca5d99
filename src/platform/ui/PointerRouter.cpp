#include "platform/ui/PointerRouter.h"

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

namespace dv {

namespace {
// The nearest scroll view above a handler, which may take over its press.
ScrollView* ScrollAbove(PointerHandler& handler) {
  for (SceneObject* o = handler.object().parent(); o; o = o->parent())
    if (auto* s = o->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}
}  // namespace

void PointerRouter::Route(UiSystem& ui, InputSystem& input, AdNetwork* ads, NoticeBoard* notices) {
  Vector2 at = input.mousePosition().xy();
  // A handler that went inactive or was destroyed loses its press.
  if (PointerHandler* h = pressed(); h && !h->isActiveAndEnabled()) {
    Component& c = *h;
    c.object().engine()->Invoke(c, "OnPointerCancel", [&] { h->OnPointerCancel(); });
    pressed_ = nullptr;
  }
  if (input.GetMouseButtonDown(0)) Down(ui, input, ads, notices, at);
  else if (input.GetMouseButton(0)) Move(ui, at);
  if (input.GetMouseButtonUp(0)) Up(ui, ads, notices, at);
}

void PointerRouter::Down(UiSystem& ui, InputSystem& input, AdNetwork* ads, NoticeBoard* notices, Vector2 at) {
  pressed_ = nullptr;
  dragging_ = false;
  pressOnAd_ = false;
  pressOnNotice_ = false;
  if (notices && notices->Press(at)) {
    // Notices lie over everything, the ad included: the press is theirs alone.
    pressOnNotice_ = true;
    input.CapturePress();
    return;
  }
  ui.Refresh();
  ui.adOverlay().Fit(ui.screenSize());
  bool aboveAds = false;
  PointerHandler* h = ui.HandlerAboveAdsAt(at, aboveAds);
  if (!aboveAds && ui.adOverlay().Press(ads, at)) {
    // The ad sits over the game as a separate screen: nothing below hears this press.
    pressOnAd_ = true;
    input.CapturePress();
    return;
  }
  // What lies above the ads lies above the game too: the press is the tools' alone.
  if (aboveAds) input.CapturePress();
  else h = ui.HandlerAt(at);
  if (!h || !h->AcceptsPointer()) return;  // a plain or disabled widget on top swallows it
  pressed_ = h;
  event_ = {at, at, {}};
  Component& c = *h;
  c.object().engine()->Invoke(c, "OnPointerDown", [&] { h->OnPointerDown(event_); });
}

void PointerRouter::Move(UiSystem& ui, Vector2 at) {
  PointerHandler* h = pressed();
  if (!h || at == event_.position) return;
  event_.delta = at - event_.position;
  event_.position = at;
  if (!h->TakesDrag()) {
    // A press that travels far enough inside a scroll view is a scroll, not a click.
    float moved = Vector2::Distance(at, event_.pressPosition) / ui.adOverlay().scale();
    ScrollView* scroll = moved > kDragThreshold ? ScrollAbove(*h) : nullptr;
    if (!scroll) return;
    Component& c = *h;
    c.object().engine()->Invoke(c, "OnPointerCancel", [&] { h->OnPointerCancel(); });
    pressed_ = scroll;
    h = scroll;
    event_.delta = at - event_.pressPosition;
  }
  Component& c = *h;
  c.object().engine()->Invoke(c, "OnPointerDrag", [&] { h->OnPointerDrag(event_); });
}

void PointerRouter::Up(UiSystem& ui, AdNetwork* ads, NoticeBoard* notices, Vector2 at) {
  if (pressOnNotice_) {
    pressOnNotice_ = false;
    if (notices) notices->Release(at);
    return;
  }
  if (pressOnAd_) {
    pressOnAd_ = false;
    ui.adOverlay().Release(ads, at);
    return;
  }
  PointerHandler* h = pressed();
  pressed_ = nullptr;
  if (!h) return;
  if (at != event_.position) {
    event_.delta = at - event_.position;
    event_.position = at;
    if (h->TakesDrag()) {
      Component& c = *h;
      c.object().engine()->Invoke(c, "OnPointerDrag", [&] { h->OnPointerDrag(event_); });
    }
  }
  ui.Refresh();
  bool inside = ui.IsUnder(*h, at);
  Component& c = *h;
  c.object().engine()->Invoke(c, "OnPointerUp", [&] { h->OnPointerUp(event_, inside); });
}

}  // namespace dv
