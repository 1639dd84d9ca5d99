#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace dv {
class RigidBody;
class HingeJoint;
}  // namespace dv

// One link of a rope: a small body tied to its neighbour or anchor by a hinge.
class RopeNode : public dv::Component {
 public:
  dv::Ref<dv::RigidBody> _rig;
  dv::Ref<dv::HingeJoint> hingeJoin2D;
  int ropeIndex = 0;
  dv::Ref<dv::SceneObject> gRopeParent;
};
