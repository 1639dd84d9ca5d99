/*
 * Runs short physics scenes and checks bodies, joints and colliders mostly by where objects end
 * up. The helpers place an object in the world, add a body and shapes, and advance in fixed steps
 * of 0.02 s, so 50 steps are one second. After a write through a transform, a step or
 * Physics::SyncTransforms brings it to the physics before the tests ask about it. Expected heights
 * follow from free fall, about 4.9 units in the first second, with limits loose enough for
 * stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PolygonCollider.h"

namespace dv::test {
namespace {

// A static box, since it has no body. It is 1 high and centred on y, so its top is at y + 0.5: a
// ball of radius 0.25 rests at 0.75 over the default ground.
SceneObject* Ground(TestEngine& t, float y = 0, int layer = 0) {
  SceneObject* g = MakeObject(t.engine, "Ground", {0, y});
  g->SetLayer(layer);
  AddBox(g, {20, 1});
  return g;
}

TEST(BodyTest, ABallOnAHingeHangsAndFallsOnceTheJointIsDisabled) {
  TestEngine t;
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 2});
  AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.2f);
  auto* hinge = ball->AddComponent<HingeJoint>();
  hinge->SetAnchor({0, 1});  // one unit above the ball, in the world
  Steps(t, 100);
  EXPECT_TRUE(hinge->isConnected());
  // With no connected body the far end is a fixed point in the world, taken from the ball's place:
  // 2 + 1 = 3.
  EXPECT_NEAR(hinge->connectedAnchor().y, 3.0f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.02f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.02f);

  hinge->SetEnabled(false);
  // Checked before a step: disabling takes the joint away at once. One second of fall from 2 then
  // ends near -2.9.
  EXPECT_FALSE(hinge->isConnected());
  Steps(t, 50);
  EXPECT_LT(ball->transform().position().y, -1.5f);
  EXPECT_EQ(PhysicsWorld::Of(t.engine).jointCount(), 0);
}

TEST(BodyTest, AHingeBetweenTwoBodiesSwingsAndBreaksWithItsConnectedBody) {
  TestEngine t;
  SceneObject* top = MakeObject(t.engine, "Top", {0, 5});
  AddBody(top, RigidBodyType::Dynamic);
  AddCircle(top, 0.1f);
  top->AddComponent<HingeJoint>()->SetAnchor({0, 0});  // pinned to the world
  SceneObject* bottom = MakeObject(t.engine, "Bottom", {1, 5});
  AddBody(bottom, RigidBodyType::Dynamic);
  AddCircle(bottom, 0.1f);
  auto* link = bottom->AddComponent<HingeJoint>();
  link->SetConnectedBody(top->GetComponent<RigidBody>());
  link->SetAnchor({-1, 0});  // at the top ball
  Steps(t, 100);
  Vector3 tp = top->transform().position(), bp = bottom->transform().position();
  EXPECT_NEAR(Vector3::Distance(tp, {0, 5, 0}), 0.0f, 0.02f);
  // The link's anchor is at the top ball's centre, one unit from its own, so the distance stays 1
  // however far it swings.
  EXPECT_NEAR(Vector3::Distance(tp, bp), 1.0f, 0.02f);
  EXPECT_LT(bp.y, 4.5f);  // swung down
  t.engine.DestroyImmediate(top);
  EXPECT_FALSE(link->isConnected());
  // A hinge with no connected body is a pin to the world, like the first one here. Losing the body
  // must not turn the link into such a pin, so it is checked again after more steps.
  Steps(t, 50);
  EXPECT_FALSE(link->isConnected()) << "a joint whose body is gone stays apart";
  EXPECT_LT(bottom->transform().position().y, 2.0f);
}

// A rope cut after everything has come to rest: the stone on its last node falls, even
// though the world had put both to sleep.
TEST(BodyTest, AStoneHangingAtRestFallsWhenTheBodyItHangsOnIsTurnedOff) {
  TestEngine t;
  SceneObject* node = MakeObject(t.engine, "Node", {0, 5});
  AddBody(node, RigidBodyType::Dynamic);
  AddCircle(node, 0.1f);
  node->AddComponent<HingeJoint>()->SetAnchor({0, 0});  // pinned to the world
  SceneObject* stone = MakeObject(t.engine, "Stone", {0, 4});
  AddBody(stone, RigidBodyType::Dynamic);
  AddCircle(stone, 0.3f);
  auto* link = stone->AddComponent<HingeJoint>();
  link->SetConnectedBody(node->GetComponent<RigidBody>());
  link->SetAnchor({0, 1});  // at the node
  Steps(t, 400);  // eight seconds still: long past the world's time to sleep
  EXPECT_NEAR(stone->transform().position().y, 4.0f, 0.02f);
  // The stone is asleep here, and gravity does not move a sleeping body, so turning the node off
  // has to wake it as well as end the joint.
  node->SetActive(false);
  Steps(t, 50);
  EXPECT_LT(stone->transform().position().y, 2.0f);
}

TEST(BodyTest, FreezeRotationHoldsUnderATurningPush) {
  TestEngine t;
  Ground(t);
  SceneObject* box = MakeObject(t.engine, "Box", {0, 2});
  RigidBody* rb = AddBody(box, RigidBodyType::Dynamic);
  AddBox(box, {1, 1});
  // Set before the spin and the torque, so both must be without effect. The turn to 30 degrees
  // through the transform is a placement, not a motion, and is kept.
  rb->SetFreezeRotation(true);
  rb->SetAngularVelocity(360);
  rb->AddTorque(100);
  box->transform().SetRotation(30);  // tilted: it lands on a corner
  Steps(t, 100);
  EXPECT_NEAR(box->transform().rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-3f);
  // Unfrozen the same landing turns it.
  rb->SetFreezeRotation(false);
  rb->SetAngularVelocity(360);
  Steps(t, 20);
  EXPECT_GT(std::fabs(box->transform().rotation() - 30.0f), 5.0f);
}

TEST(BodyTest, FreezePositionKeepsAnAxis) {
  struct Case {
    uint32_t constraints;
    bool xMoves, yMoves;
  };
  for (const Case& c : {Case{kFreezePositionX, false, true}, Case{kFreezePositionY, true, false},
                        Case{kFreezePosition, false, false}, Case{kFreezeNone, true, true}}) {
    TestEngine t;
    SceneObject* o = MakeObject(t.engine, "Body", {1, 5});
    RigidBody* rb = AddBody(o, RigidBodyType::Dynamic);
    AddCircle(o, 0.5f);
    rb->SetConstraints(c.constraints);
    // Free axes pass the 0.5 limit easily in one second: 3 units along x and about 4.9 down. A
    // frozen y has to hold against gravity.
    rb->SetVelocity({3, 0});
    Steps(t, 50);
    Vector3 p = o->transform().position();
    EXPECT_EQ(std::fabs(p.x - 1) > 0.5f, c.xMoves) << c.constraints << " x " << p.x;
    EXPECT_EQ(std::fabs(p.y - 5) > 0.5f, c.yMoves) << c.constraints << " y " << p.y;
    // A move by the game is the new place it keeps.
    o->transform().SetPosition({-2, 7, 0});
    Steps(t, 10);
    if (!c.xMoves) {
      EXPECT_NEAR(o->transform().position().x, -2.0f, 0.01f) << c.constraints;
    }
    if (!c.yMoves) {
      EXPECT_NEAR(o->transform().position().y, 7.0f, 0.01f) << c.constraints;
    }
  }
}

TEST(BodyTest, GravityScaleZeroFloatsAndATenthSinksSlowly) {
  TestEngine t;
  float scales[] = {0.0f, 0.1f, 1.0f};
  SceneObject* bodies[3];
  for (int i = 0; i < 3; ++i) {
    bodies[i] = MakeObject(t.engine, "Gas" + std::to_string(i), {float(i) * 2, 0});
    AddBody(bodies[i], RigidBodyType::Dynamic, scales[i]);
    AddCircle(bodies[i], 0.2f);
  }
  Steps(t, 50);  // one second
  EXPECT_FLOAT_EQ(bodies[0]->transform().position().y, 0.0f);
  // Half of g times one second squared: 0.49 for a tenth of gravity and 4.9 for all of it.
  EXPECT_NEAR(bodies[1]->transform().position().y, -0.5f * 0.981f, 0.05f);
  EXPECT_NEAR(bodies[2]->transform().position().y, -0.5f * 9.81f, 0.3f);
  // This body has been motionless for a second, so the new scale must take hold even if the world
  // has put it to sleep.
  bodies[0]->GetComponent<RigidBody>()->SetGravityScale(1);
  Steps(t, 10);
  EXPECT_LT(bodies[0]->transform().position().y, -0.1f);
}

TEST(BodyTest, ChangingALayerChangesWhatCollidesAndWhatAMaskedQuerySees) {
  TestEngine t;
  PhysicsWorld& world = PhysicsWorld::Of(t.engine);
  // The pair 8 and 9 is switched off, not layer 9 as a whole: the ground still holds the ball once
  // that is on layer 0.
  world.SetLayersCollide(8, 9, false);
  Ground(t, 0, 9);
  SceneObject* ghost = MakeObject(t.engine, "Ghost", {-2, 3});
  ghost->SetLayer(8);
  AddBody(ghost, RigidBodyType::Dynamic);
  AddCircle(ghost, 0.25f);
  SceneObject* ball = MakeObject(t.engine, "Ball", {2, 3});
  ball->SetLayer(8);
  AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.25f);
  EXPECT_EQ(Physics::OverlapPoint({2, 3}, LayerMask::Layer(8)).name(), "Ball");
  ball->SetLayer(0);
  EXPECT_FALSE(Physics::OverlapPoint({2, 3}, LayerMask::Layer(8)));
  EXPECT_EQ(Physics::OverlapPoint({2, 3}, LayerMask::Layer(0)).name(), "Ball");
  Steps(t, 100);
  EXPECT_LT(ghost->transform().position().y, -3.0f) << "layer 8 passes through layer 9";
  EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.05f) << "layer 0 rests on layer 9";
  // Changing back while they touch lets the ball drop through, though it had gone to sleep.
  Steps(t, 100);
  EXPECT_FALSE(ball->GetComponent<RigidBody>()->IsAwake());
  // The resting contact was allowed on layer 0 and no longer is, so the change has to end it and
  // wake the ball; a ball left asleep would stay where it is.
  ball->SetLayer(8);
  Steps(t, 50);
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(BodyTest, ObjectWritesMoveBodiesAndBodiesWriteTheirPosesBack) {
  TestEngine t;
  SceneObject* pin = MakeObject(t.engine, "Pin", {0, 0});
  RigidBody* rb = AddBody(pin, RigidBodyType::Kinematic);
  AddBox(pin, {1, 0.25f});
  pin->transform().SetPosition({3, 1, 0.5f});
  pin->transform().SetRotation(90);
  Steps(t, 1);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
  // The box is 1 by 0.25 and centred at y = 1: upright it reaches 1.5 and holds this point, flat
  // it would end at 1.125.
  EXPECT_EQ(Physics::OverlapPoint({3, 1.4f}).name(), "Pin");  // turned upright
  rb->SetVelocity({0, 2});
  Steps(t, 50);
  EXPECT_NEAR(pin->transform().position().y, 3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pin->transform().position().z, 0.5f) << "depth stays";
  // The other way round needs no step: the body's setter moves the object and what queries see.
  rb->SetPosition({-4, 0});
  EXPECT_FLOAT_EQ(pin->transform().position().x, -4.0f);
  EXPECT_EQ(Physics::OverlapPoint({-4, 0}).name(), "Pin") << "at once, without a step";

  // A dynamic body under a moved parent keeps following its own physics.
  SceneObject* level = MakeObject(t.engine, "Level", {0, 0});
  SceneObject* stone = MakeObject(t.engine, "Stone", {10, 10}, level);
  AddBody(stone, RigidBodyType::Dynamic);
  AddCircle(stone, 0.3f);
  Steps(t, 25);
  float fallen = stone->transform().position().y;
  EXPECT_LT(fallen, 9.0f);
  EXPECT_NEAR(stone->transform().localPosition().y, fallen, 1e-5f);
  // Moving the parent carries the stone along, from about 8.8 to 108.8, and the body must take
  // over the new place instead of writing its old one back.
  level->transform().SetPosition({0, 100, 0});
  Steps(t, 1);
  EXPECT_GT(stone->transform().position().y, 100.0f);
  EXPECT_NEAR(stone->GetComponent<RigidBody>()->position().y, stone->transform().position().y, 1e-3f);
}

TEST(BodyTest, ACollidersBodyIsTheNearestAncestorsAndFollowsChanges) {
  TestEngine t;
  SceneObject* root = MakeObject(t.engine, "Root", {0, 5});
  SceneObject* mid = MakeObject(t.engine, "Mid", {0, 5}, root);
  SceneObject* leaf = MakeObject(t.engine, "Leaf", {1, 5}, mid);
  Collider* c = AddCircle(leaf, 0.2f);
  EXPECT_EQ(c->attachedRigidBody(), nullptr);
  Steps(t, 10);
  EXPECT_NEAR(leaf->transform().position().y, 5.0f, 1e-5f) << "static";

  RigidBody* rootBody = AddBody(root, RigidBodyType::Dynamic, 0);
  EXPECT_EQ(c->attachedRigidBody(), rootBody);
  // Mid is nearer to the leaf than Root, so its body takes the collider over, without a step.
  RigidBody* midBody = AddBody(mid, RigidBodyType::Dynamic);
  EXPECT_EQ(c->attachedRigidBody(), midBody);
  Steps(t, 25);
  EXPECT_LT(leaf->transform().position().y, 4.0f) << "falls with Mid's body";
  EXPECT_NEAR(root->transform().position().y, 5.0f, 1e-5f) << "Root has no collider and no gravity";
  EXPECT_EQ(Physics::OverlapPoint(leaf->transform().position().xy()).name(), "Leaf");

  // The collider goes back to the next body up and stays in the world. Root's body had no gravity,
  // so it is given some to show that the leaf now moves with it.
  t.engine.DestroyImmediate(midBody);
  EXPECT_EQ(c->attachedRigidBody(), rootBody);
  EXPECT_TRUE(c->inWorld());
  rootBody->SetGravityScale(1);
  float before = leaf->transform().position().y;
  Steps(t, 10);
  EXPECT_LT(leaf->transform().position().y, before);

  // Moved to another parent: it leaves the body.
  leaf->SetParent(nullptr);
  Physics::SyncTransforms();
  EXPECT_EQ(c->attachedRigidBody(), nullptr);
}

TEST(BodyTest, CollidersFollowTheirObjectsScale) {
  TestEngine t;
  SceneObject* o = MakeObject(t.engine, "Disc", {0, 0});
  Collider* c = AddCircle(o, 0.5f);
  EXPECT_FALSE(c->OverlapPoint({0.9f, 0}));
  o->transform().SetLocalScale({2, 2, 1});
  // Radius 0.5 scaled by 2 is 1, which takes in the point at 0.9. The sync applies the scale
  // without running a step.
  Physics::SyncTransforms();
  EXPECT_TRUE(c->OverlapPoint({0.9f, 0}));
  EXPECT_NEAR(c->boundsMax().x, 1.0f, 1e-4f);
  // Scaled to nothing it takes no part, and comes back when it grows.
  o->transform().SetLocalScale({0, 0, 1});
  Physics::SyncTransforms();
  EXPECT_FALSE(c->inWorld());
  o->transform().SetLocalScale({1, 1, 1});
  Physics::SyncTransforms();
  EXPECT_TRUE(c->inWorld());
  // A flipped box is still the same box.
  SceneObject* b = MakeObject(t.engine, "Box", {5, 0});
  b->transform().SetLocalScale({-1, 2, 1});
  Collider* box = AddBox(b, {1, 1});
  // The offset is mirrored with the object: 0.5 times -1 puts the centre at 4.5, so the box spans
  // x 4 to 5 and, with its height doubled, y -1 to 1.
  box->SetOffset({0.5f, 0});
  EXPECT_TRUE(box->OverlapPoint({4.2f, 0.9f}));
  EXPECT_FALSE(box->OverlapPoint({5.2f, 0}));
}

TEST(BodyTest, MassDragMaterialAndTypeChangesTakeEffect) {
  TestEngine t;
  SceneObject* o = MakeObject(t.engine, "Body", {0, 5});
  RigidBody* rb = AddBody(o, RigidBodyType::Dynamic);
  AddBox(o, {2, 2});
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  rb->SetMass(3);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-3f);  // area 4, density 1

  rb->SetBodyType(RigidBodyType::Kinematic);
  rb->SetVelocity({0, 0});
  Steps(t, 20);
  EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);
  rb->SetBodyType(RigidBodyType::Dynamic);
  Steps(t, 20);
  EXPECT_LT(o->transform().position().y, 4.9f);

  // Drag slows a sliding body; ice lets it slide further than rubber.
  auto slide = [](AssetRef<PhysicsMaterial> surface, bool onBody) {
    // A fresh engine for each run, so the slides start alike and differ in the surface alone.
    TestEngine s;
    Ground(s);
    SceneObject* b = MakeObject(s.engine, "Slider", {0, 1});
    RigidBody* body = AddBody(b, RigidBodyType::Dynamic);
    Collider* box = AddBox(b, {1, 1});
    // A box without a material of its own takes the one on its body, so both ways must slide
    // equally far.
    if (onBody)
      body->SetMaterial(surface);
    else
      box->SetMaterial(surface);
    Steps(s, 10);
    body->SetVelocity({5, 0});
    Steps(s, 100);
    return b->transform().position().x;
  };
  float ice = slide(PhysicsMaterial::Create(0, 0), false);
  float rubber = slide(PhysicsMaterial::Create(1, 0), false);
  float iceOnBody = slide(PhysicsMaterial::Create(0, 0), true);
  EXPECT_GT(ice, rubber + 2);
  EXPECT_NEAR(iceOnBody, ice, 0.01f);
}

TEST(BodyTest, SwappingASurfaceAtRunTimeChangesHowItSlides) {
  TestEngine t;
  SceneObject* ground = Ground(t);
  Collider* floor = ground->GetComponent<Collider>();
  // Friction comes from both surfaces of a contact, so both are made slippery here and both rough
  // later.
  floor->SetMaterial(PhysicsMaterial::Create(0, 0));
  SceneObject* b = MakeObject(t.engine, "Slider", {0, 1});
  RigidBody* body = AddBody(b, RigidBodyType::Dynamic);
  Collider* box = AddBox(b, {1, 1});
  box->SetMaterial(PhysicsMaterial::Create(0, 0));
  Steps(t, 10);
  body->SetVelocity({4, 0});
  Steps(t, 10);
  EXPECT_NEAR(body->velocity().x, 4.0f, 0.01f) << "ice on ice";
  // Swapped while the two touch, so the standing contact has to take the new friction. At 1 it
  // brakes by about 9.81 units a second each second: 0.2 s takes 4 down to about 2.
  box->SetMaterial(PhysicsMaterial::Create(1, 0));
  floor->SetMaterial(PhysicsMaterial::Create(1, 0));
  Steps(t, 10);
  EXPECT_LT(body->velocity().x, 2.5f) << "stone grips at once";
}

TEST(BodyTest, AConcaveOutlineIsSplitAndHoldsOnlyItsOwnArea) {
  TestEngine t;
  SceneObject* o = MakeObject(t.engine, "L", {0, 0});
  auto* poly = o->AddComponent<PolygonCollider>();
  // An L: the notch at the top right is empty.
  poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // The outline turns inward at (1, 1), so a single convex piece cannot cover it.
  EXPECT_GE(poly->pieceCount(), 2);
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
  // Clockwise works as well, and a convex outline is one piece.
  poly->SetPoints({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  EXPECT_EQ(poly->pieceCount(), 1);
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.5f}));
}

TEST(BodyTest, EdgeChainsHoldBallsOnEitherSide) {
  TestEngine t;
  SceneObject* cup = MakeObject(t.engine, "Cup", {0, 0});
  auto* edge = cup->AddComponent<EdgeCollider>();
  edge->SetPoints({{-2, 2}, {-2, 0}, {2, 0}, {2, 2}});
  SceneObject* inside = MakeObject(t.engine, "Inside", {0, 1});
  AddBody(inside, RigidBodyType::Dynamic);
  AddCircle(inside, 0.25f);
  SceneObject* below = MakeObject(t.engine, "Below", {0, -0.5f});
  RigidBody* up = AddBody(below, RigidBodyType::Dynamic, 0);
  AddCircle(below, 0.25f);
  up->SetVelocity({0, 3});
  Steps(t, 100);
  // The ball inside rests one radius above the floor line at y = 0. The one below would be at 5.5
  // after two seconds at speed 3 if the line did not stop it with its centre near -0.25.
  EXPECT_NEAR(inside->transform().position().y, 0.25f, 0.03f);
  EXPECT_LT(below->transform().position().y, -0.2f) << "stopped from below too";

  // A closed box keeps a ball in.
  SceneObject* box = MakeObject(t.engine, "Box", {10, 0});
  auto* loop = box->AddComponent<EdgeCollider>();
  // Closing adds the edge from the last point back to the first, here the left side of the box.
  loop->SetClosed(true);
  loop->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  SceneObject* ball = MakeObject(t.engine, "Caged", {10, 0});
  RigidBody* rb = AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.2f);
  // A speed of 25 is 0.5 a step, more than the ball's width of 0.4, so an edge must also stop a
  // ball that could pass it between two steps.
  rb->SetVelocity({20, 15});
  Steps(t, 100);
  Vector3 p = ball->transform().position();
  EXPECT_LT(std::fabs(p.x - 10), 1.0f);
  EXPECT_LT(std::fabs(p.y), 1.0f);
}

TEST(BodyTest, ACapsuleIsABoxWithRoundEnds) {
  TestEngine t;
  SceneObject* o = MakeObject(t.engine, "Hero", {0, 0});
  auto* capsule = o->AddComponent<CapsuleCollider>();
  // Radius 0.5 leaves a straight part from y = -1 to 1 with a round end on either side: three
  // pieces. The point (0.45, 1.4) is about 0.6 from the upper centre (0, 1) and so outside.
  capsule->SetSize({1, 3});
  EXPECT_EQ(capsule->pieceCount(), 3);
  EXPECT_TRUE(capsule->OverlapPoint({0, 1.4f}));
  EXPECT_FALSE(capsule->OverlapPoint({0.45f, 1.4f}));  // outside the rounded corner
  EXPECT_TRUE(capsule->OverlapPoint({0.45f, 0}));
  capsule->SetDirection(CapsuleCollider::Direction::Horizontal);
  EXPECT_TRUE(capsule->OverlapPoint({0.45f, 0}));
  capsule->SetSize({3, 1});
  EXPECT_TRUE(capsule->OverlapPoint({1.4f, 0}));
  // Equal sides leave no straight part, and one circle is enough.
  capsule->SetSize({1, 1});
  EXPECT_EQ(capsule->pieceCount(), 1);
}

TEST(BodyTest, ADegenerateShapeSetInCodeIsReportedAndTakesNoPart) {
  TestEngine t;
  LogCapture log;
  SceneObject* o = MakeObject(t.engine, "Flat", {0, 0});
  auto* poly = o->AddComponent<PolygonCollider>();
  // Three points on one line enclose no area, so there is no shape to build. The component stays
  // and enters the world once it gets a real outline.
  poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_FALSE(poly->inWorld());
  EXPECT_TRUE(log.Contains(LogType::Error, "Flat (PolygonCollider): the outline needs at least 3 distinct points"));
  poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(poly->inWorld());
  Collider* box = AddBox(MakeObject(t.engine, "Zero", {0, 0}), {0, 1});
  EXPECT_FALSE(box->inWorld());
  Steps(t, 5);
}

TEST(BodyTest, ValuesThatAreNotNumbersLeaveTheWorldAsItWas) {
  TestEngine t;
  const float nan = std::nanf(""), inf = INFINITY;
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 5});
  RigidBody* rb = AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.2f);
  // These calls must leave the old values in place: a NaN that got into a body's state would
  // spread through the steps that follow.
  rb->SetVelocity({nan, 0});
  rb->SetAngularVelocity(nan);
  rb->SetPosition({inf, 0});
  rb->SetRotation(nan);
  rb->SetGravityScale(inf);
  rb->SetMass(nan);
  rb->SetLinearDrag(nan);
  rb->AddForce({inf, 0});
  rb->AddImpulse({nan, nan});
  rb->AddTorque(inf);
  // A body under scales that overflow, and a box grown past what the engine can hold.
  SceneObject* far = MakeObject(t.engine, "Far", {0, 0});
  // 1e30 times 1e30 is beyond a float's largest value, about 3.4e38, so the child's world scale is
  // infinite. The box further down stays finite at 1e9 wide and is still kept out.
  far->transform().SetLocalScale({1e30f, 1e30f, 1});
  SceneObject* lost = MakeObject(t.engine, "Lost", {0, 0}, far);
  lost->transform().SetLocalPosition({1e10f, 0, 0});
  lost->transform().SetLocalScale({1e30f, 1e30f, 1});
  AddBody(lost, RigidBodyType::Dynamic);
  Collider* inLost = AddCircle(lost, 1);
  SceneObject* huge = MakeObject(t.engine, "Huge", {0, -50});
  huge->transform().SetLocalScale({1e6f, 1e6f, 1});
  Collider* hugeBox = AddBox(huge, {1000, 1000});
  Steps(t, 20);
  EXPECT_FALSE(inLost->inWorld());
  EXPECT_FALSE(hugeBox->inWorld());
  Vector2 p = rb->position();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_LT(p.y, 4.5f);  // fell as a body with its old settings does
  EXPECT_TRUE(std::isfinite(rb->velocity().y) && std::isfinite(rb->rotation()));
}

TEST(BodyTest, APieceAppearingAmongSleepingBodiesWakesThem) {
  TestEngine t;
  Ground(t);
  SceneObject* ball = MakeObject(t.engine, "Ball", {0, 0.75f});
  RigidBody* rb = AddBody(ball, RigidBodyType::Dynamic);
  AddCircle(ball, 0.25f);
  Steps(t, 100);
  ASSERT_FALSE(rb->IsAwake());
  // A bar slides in under the ball: it is pushed up and away.
  SceneObject* bar = MakeObject(t.engine, "Bar", {0, 0.6f});
  // The bar spans y 0.4 to 0.8 and overlaps the sleeping ball, whose lowest point is at 0.5.
  // Resting on the bar, the ball's centre is at 1.05.
  AddBox(bar, {2, 0.4f});
  Steps(t, 30);
  EXPECT_GT(ball->transform().position().y, 0.9f);
}

TEST(BodyTest, DeactivatingABodyKeepsItAndItsVelocityForLater) {
  TestEngine t;
  SceneObject* arrow = MakeObject(t.engine, "Arrow", {0, 0});
  RigidBody* rb = AddBody(arrow, RigidBodyType::Dynamic, 0);
  AddBox(arrow, {0.5f, 0.1f});
  rb->SetVelocity({4, 0});
  Steps(t, 10);
  // Inactive, the body leaves the world but keeps its speed: back on, ten steps at 4 units a
  // second add 0.8.
  arrow->SetActive(false);
  EXPECT_FALSE(rb->isSimulated());
  float x = arrow->transform().position().x;
  Steps(t, 10);
  EXPECT_FLOAT_EQ(arrow->transform().position().x, x);
  // Put away, it costs the world nothing; back, it flies on as it flew.
  EXPECT_EQ(PhysicsWorld::Of(t.engine).bodyCount(), 0);
  arrow->SetActive(true);
  EXPECT_TRUE(rb->isSimulated());
  EXPECT_FLOAT_EQ(rb->velocity().x, 4);
  Steps(t, 10);
  EXPECT_NEAR(arrow->transform().position().x, x + 0.8f, 0.01f);
  arrow->SetActive(false);
  // Placed while out of the world, so the body must start from here when it comes back, not from
  // where it was put away.
  arrow->transform().SetPosition({-5, 0, 0});
  arrow->SetActive(true);
  rb->SetVelocity({-4, 0});
  Steps(t, 10);
  EXPECT_NEAR(arrow->transform().position().x, -5.8f, 0.01f);
}

TEST(BodyTest, TheSameScriptGivesTheSameRun) {
  auto run = [] {
    TestEngine t;
    Ground(t);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 40; ++i) {
      // Five rows of eight, 0.3 apart with balls 0.24 wide, so they start clear of each other and
      // then meet on the ground.
      SceneObject* b = MakeObject(t.engine, "B", {float(i % 8) * 0.3f - 1, 1 + float(i / 8) * 0.3f});
      AddBody(b, RigidBodyType::Dynamic);
      AddCircle(b, 0.12f);
      balls.push_back(b);
    }
    Steps(t, 150);
    std::vector<float> out;
    for (SceneObject* b : balls) {
      out.push_back(b->transform().position().x);
      out.push_back(b->transform().position().y);
    }
    return out;
  };
  // The floats are compared exactly, with no tolerance, so even a tiny difference that one run
  // leaves for the next can show here.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace dv::test
