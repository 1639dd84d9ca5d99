#pragma once
#include "platform/engine/Component.h"

// Receives the events that authored panel animations fire by method name.
class EventPopupDone : public dv::Component {
 public:
  // The menu's loading animation: the cover, then the scene load.
  void EventDone();
  void EventLoadScene();
  // The end of a popup's closing animation.
  void EventClosePopUp();
  // The castle's building animation.
  void EventChangeImage();
  void EventDisableAnimCastle();
  // The play scene's loading cover has finished: it goes, and play begins.
  void EventDisableLoading();
  // One step of the win panel's coin counter.
  void EventCoinFly();
};
