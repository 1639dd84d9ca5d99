/*
 * Removes cut ropes in two ways: given a node, it frees the hinge and hides the rope at once;
 * given a number, a routine does so later for the listed nodes with that number. Ropes are hidden,
 * not destroyed.
 */
#include "game/puzzle/RopeManager.h"

#include "game/levelplay/GameManager.h"
#include "game/puzzle/RopeNode.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

void RopeManager::OnCreate() { Instance = this; }

void RopeManager::OnStart() {
  if (GameManager* game = GameManager::Instance.Get()) game->canUseTrail = true;
}

void RopeManager::UnUseRope(RopeNode& node) {
  // Comes before the rope check, so a node without a rope parent still lets go.
  if (dv::HingeJoint* joint = node.hingeJoin2D.Get()) joint->SetEnabled(false);
  dv::SceneObject* rope = node.gRopeParent.Get();
  if (!rope) return;
  for (size_t i = 0; i < rope->childCount(); ++i) rope->child(i)->SetActive(false);
}

void RopeManager::UnUseRope(int index) { StartRoutine(HideAllRope(index)); }

dv::Routine RopeManager::HideAllRope(int index) {
  co_await dv::Wait(0.5);
  for (const auto& ref : ropeNode) {
    RopeNode* node = ref.Get();
    // Matched after the wait, so nodes gone by then are skipped.
    if (!node || node->ropeIndex != index) continue;
    if (dv::HingeJoint* joint = node->hingeJoin2D.Get()) joint->SetEnabled(false);
    node->object().SetActive(false);
  }
}

DV_COMPONENT(RopeManager) { type.Field("ropeNode", &RopeManager::ropeNode); }
