/*
 * Registers a link's body, hinge, rope number and rope parent; RopeManager reads the last three to
 * cut a rope.
 */
#include "game/puzzle/RopeNode.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

DV_COMPONENT(RopeNode) {
  type.Field("_rig", &RopeNode::_rig);
  type.Field("hingeJoin2D", &RopeNode::hingeJoin2D);
  type.Field("ropeIndex", &RopeNode::ropeIndex);
  type.Field("gRopeParent", &RopeNode::gRopeParent);
}
