#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class RopeNode;

// The ropes of a level: turns the swipe trail on, and removes a rope when it is cut.
class RopeManager : public dv::Component {
 public:
  static inline dv::Ref<RopeManager> Instance;
  std::vector<dv::Ref<RopeNode>> ropeNode;

  // Cuts the rope of the node at once: the whole rope goes, what it held falls.
  void UnUseRope(RopeNode& _ropeNote);
  // Cuts the ropes numbered `_ropeIdex` half a second from now.
  void UnUseRope(int _ropeIdex);

  void OnCreate() override;
  void OnStart() override;

 private:
  dv::Routine HideAllRope(int _index);
};
