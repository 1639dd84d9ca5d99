#pragma once
#include "platform/engine/Component.h"

// Receives the events that authored panel animations fire by method name.
class EventPopupDone : public dv::Component {
 public:
  // The play scene's loading cover has finished: it goes, and play begins.
  void EventDisableLoading();
  // One step of the win panel's coin counter.
  void EventCoinFly();
  // The end of a popup's closing animation.
  void EventClosePopUp();
  // The menu's loading animation: the scene load.
  void EventLoadScene();
};
