/*
 * Checks that physics components, layer masks and settings written as JSON load with the values
 * the text gives, and that bad text is refused with an error naming the object and field. Text or
 * a file goes through the template library or the settings parser, and the results are read back
 * through component getters, object queries and the physics world. Tests that use the simulation
 * instantiate a template and step a test engine; the error tests stop at loading and compare the
 * start or a part of the LoadError text. Each test builds its own engine or settings, so no test
 * relies on another having run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PhysicsTestSupport.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/ObjectQuery.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PolygonCollider.h"

namespace dv::test {

// A component that exists only to carry three masks, so the loader's mask forms can be tried apart
// from the physics components.
class MaskHolder : public Component {
 public:
  LayerMask lmTouch;
  LayerMask lmAll;
  LayerMask lmBits;
};

// The strings are the keys that the JSON and the queries use, so renaming one here breaks the
// level file, the error texts and the MaskHolder queries below.
DV_COMPONENT(MaskHolder) {
  type.Field("lmTouch", &MaskHolder::lmTouch);
  type.Field("lmAll", &MaskHolder::lmAll);
  type.Field("lmBits", &MaskHolder::lmBits);
}

namespace {

// Wraps component JSON in a child called Wall under a root called Level, which is why the expected
// errors say "Level/Wall". The argument lands unchanged inside the components array, so it must be
// one object or several parted by commas.
std::string FileWith(const std::string& components) {
  return R"({ "objects": [ { "id": 1, "name": "Level", "children": [
           { "id": 2, "name": "Wall", "components": [ )" +
         components + R"( ] } ] } ] })";
}

TEST(PhysicsLoadTest, ALevelReadsBodiesCollidersJointsMaterialsAndMasks) {
  TestEngine t;
  SceneObject* level = t.engine.Instantiate(t.engine.templates().LoadTemplate("physics/level.json"));
  ASSERT_NE(level, nullptr);
  SceneObject* pin = level->Find("Pin_A");
  auto* pinBody = pin->GetComponent<RigidBody>();
  EXPECT_EQ(pinBody->bodyType(), RigidBodyType::Kinematic);
  EXPECT_EQ(pinBody->constraints(), uint32_t(kFreezeRotation));
  auto* box = pin->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vector2(3.0f, 0.25f));
  ASSERT_TRUE(box->material());
  EXPECT_FLOAT_EQ(box->material()->friction, 0.02f);
  EXPECT_FLOAT_EQ(box->material()->bounciness, 0.1f);
  EXPECT_EQ(box->material()->path(), "physics/ice.json");
  auto* masks = pin->GetComponent<MaskHolder>();
  // Layers 0 and 8 give 1 + 256 = 257, the same number the query at the end of this test returns.
  EXPECT_EQ(masks->lmTouch.value, (1u << 0) | (1u << 8));
  EXPECT_EQ(masks->lmAll, LayerMask::Everything());
  EXPECT_EQ(masks->lmBits.value, 6u);

  auto* head = level->Find("Pin_A/Head")->GetComponent<CircleCollider>();
  EXPECT_TRUE(head->isTrigger());
  EXPECT_EQ(head->offset(), Vector2(0.05f, 0));
  // Head is a child of Pin_A, and its collider reports the body found on the parent.
  EXPECT_EQ(head->attachedRigidBody(), pinBody);

  SceneObject* wall = level->Find("Wall");
  // The outline is held as several pieces. Only a lower bound is checked, so the way it is split
  // may change without breaking this test.
  EXPECT_GE(wall->GetComponent<PolygonCollider>()->pieceCount(), 2);
  EXPECT_FALSE(wall->GetComponent<EdgeCollider>()->closed());

  SceneObject* ball = level->Find("Ball");
  auto* body = ball->GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(body->mass(), 2.0f);
  EXPECT_FLOAT_EQ(body->gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(body->linearDrag(), 0.1f);
  EXPECT_FLOAT_EQ(body->angularDrag(), 0.2f);
  EXPECT_TRUE(body->continuous());
  EXPECT_EQ(body->velocity(), Vector2(1, 0));
  // The same file is one shared material.
  EXPECT_EQ(body->material(), box->material());
  EXPECT_EQ(ball->GetComponent<CapsuleCollider>()->direction(), CapsuleCollider::Direction::Horizontal);
  auto* hinge = ball->GetComponent<HingeJoint>();
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_FLOAT_EQ(hinge->lowerAngle(), -30);
  // The joint's connection is checked only after a few fixed steps have run, unlike the plain
  // fields above.
  Steps(t, 5);
  EXPECT_TRUE(hinge->isConnected());

  // Queries read the fields back as the loader wrote them.
  auto query = [&](const std::string& path) {
    // A fresh string for each query keeps one query's problem from being blamed on the next, and
    // the path in the output tells which one failed.
    std::string problem;
    Json value = ObjectQuery::Evaluate(t.engine, path, problem);
    EXPECT_EQ(problem, "") << path;
    return value;
  };
  // Values come back in the form a file would use: an enum as its name, constraints as a list of
  // names, a material as its path. The mask is the exception to names and comes back as an
  // integer.
  EXPECT_EQ(query("Level/Pin_A/RigidBody.bodyType"), Json("kinematic"));
  EXPECT_EQ(query("Level/Pin_A/RigidBody.constraints"), Json::array({"freezeRotation"}));
  EXPECT_EQ(query("Level/Pin_A/BoxCollider.material"), Json("physics/ice.json"));
  EXPECT_EQ(query("Level/Pin_A/MaskHolder.lmTouch"), Json(257));
}

TEST(PhysicsLoadTest, ALevelDestroyedAndMadeAgainLeavesNothingBehind) {
  TestEngine t;
  // One template serves all three rounds, so this also shows that making and destroying a copy
  // leaves the template usable.
  Template level = t.engine.templates().LoadTemplate("physics/level.json");
  PhysicsWorld& world = PhysicsWorld::Of(t.engine);
  for (int round = 0; round < 3; ++round) {
    SceneObject* copy = t.engine.Instantiate(level);
    Steps(t, 20);
    // The bodies are on Pin_A and Ball. The five colliders are Pin_A's box, Head's circle, Wall's
    // polygon and edge, and Ball's capsule; the polygon counts once however many pieces it has.
    // The joint is Ball's hinge. Adding a component to the level file means changing these
    // numbers.
    EXPECT_EQ(world.bodyCount(), 2);
    EXPECT_EQ(world.colliderCount(), 5);
    EXPECT_EQ(world.jointCount(), 1);
    Destroy(copy);  // at the end of the frame
    // The destroy takes effect only when a frame ends, so one more step must run before the counts
    // can be zero.
    Steps(t, 1);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.colliderCount(), 0);
    EXPECT_EQ(world.jointCount(), 0);
    // A spatial query is asked as well as the counters, since a shape left behind could still be
    // found after the counts reach zero.
    EXPECT_FALSE(Physics::OverlapPoint({-1.2f, 0.5f}));
  }
}

TEST(PhysicsLoadTest, BadShapesAndMissingMaterialsAreLoadErrorsNamingTheObject) {
  struct Case {
    const char* what;
    std::string components;
    std::string message;
  };
  // Each message is a prefix of the expected error, so some leave out the tail. The point counts
  // in them are of distinct points: an edge given [0, 0] twice "has 1". Three distinct points on
  // one line are still no polygon, and the bow tie fails because its first and third sides cross
  // at (1, 1).
  const std::vector<Case> cases = {
      {"zero box", R"({ "type": "BoxCollider", "size": [0, 1] })",
       "bad.json: Level/Wall: BoxCollider: the box size must be above zero"},
      {"negative circle", R"({ "type": "CircleCollider", "radius": -1 })",
       "bad.json: Level/Wall: CircleCollider: the circle radius must be above zero"},
      {"flat capsule", R"({ "type": "CapsuleCollider", "size": [1, 0] })",
       "bad.json: Level/Wall: CapsuleCollider: the capsule size must be above zero"},
      {"two points", R"({ "type": "PolygonCollider", "points": [[0, 0], [1, 0]] })",
       "bad.json: Level/Wall: PolygonCollider: the outline needs at least 3 distinct points not all on one line (has 2)"},
      {"repeated points", R"({ "type": "PolygonCollider", "points": [[0, 0], [1, 0], [1, 0], [0, 0]] })",
       "bad.json: Level/Wall: PolygonCollider: the outline needs at least 3 distinct points"},
      {"points on a line", R"({ "type": "PolygonCollider", "points": [[0, 0], [1, 1], [3, 3]] })",
       "bad.json: Level/Wall: PolygonCollider: the outline needs at least 3 distinct points"},
      {"bow tie", R"({ "type": "PolygonCollider", "points": [[0, 0], [2, 2], [2, 0], [0, 2]] })",
       "bad.json: Level/Wall: PolygonCollider: the outline crosses itself"},
      {"one-point edge", R"({ "type": "EdgeCollider", "points": [[0, 0], [0, 0]] })",
       "bad.json: Level/Wall: EdgeCollider: an open chain needs at least 2 distinct points (has 1)"},
      {"two-point loop", R"({ "type": "EdgeCollider", "points": [[0, 0], [1, 0]], "closed": true })",
       "bad.json: Level/Wall: EdgeCollider: a closed chain needs at least 3 distinct points (has 2)"},
      {"missing material", R"({ "type": "BoxCollider", "material": "physics/none.json" })",
       "bad.json: Level/Wall: BoxCollider.material: physics/none.json: file not found"},
      {"bad material", R"({ "type": "BoxCollider", "material": "physics/bad_material.json" })",
       "bad.json: Level/Wall: BoxCollider.material: physics/bad_material.json: unknown key \"grip\""},
      {"missing body material", R"({ "type": "RigidBody", "material": "physics/none.json" })",
       "bad.json: Level/Wall: RigidBody.material: physics/none.json: file not found"},
      {"unknown body type", R"({ "type": "RigidBody", "bodyType": "floating" })",
       "bad.json: Level/Wall: RigidBody.bodyType: \"floating\" is not a member of dv::RigidBodyType"},
      {"unknown constraint", R"({ "type": "RigidBody", "constraints": ["freezeTime"] })",
       "bad.json: Level/Wall: RigidBody.constraints: \"freezeTime\" is not a constraint"},
      {"unknown layer name", R"({ "type": "MaskHolder", "lmTouch": ["Default", "Lava"] })",
       "bad.json: Level/Wall: MaskHolder.lmTouch: [1]: no layer is named \"Lava\""},
      {"layer number out of range", R"({ "type": "MaskHolder", "lmTouch": [32] })",
       "bad.json: Level/Wall: MaskHolder.lmTouch: [0]: 32 is outside 0..31"},
      {"mask of the wrong kind", R"({ "type": "MaskHolder", "lmTouch": "Default" })",
       "bad.json: Level/Wall: MaskHolder.lmTouch: expected a mask integer or a list of layer names, got a string"},
      {"abstract collider", R"({ "type": "Collider" })", "bad.json: Level/Wall: Collider: is abstract"},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps whatever a failed load did from reaching the next one.
    TestEngine t;
    try {
      t.engine.templates().LoadText("bad.json", FileWith(c.components));
      // Reached only when the bad text loads. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what << "\n  got: " << e.what();
    }
  }
}

TEST(PhysicsLoadTest, AnInstanceOverrideIsCheckedToo) {
  TestEngine t;
  // The crate is valid and loaded first, because the second text refers to it by this path. The
  // zero height comes only from the override, so the error has to come from checking the merged
  // values.
  t.engine.templates().LoadText("templates/crate.json", R"({ "objects": [ { "name": "Crate",
      "components": [ { "type": "BoxCollider", "size": [1, 1] } ] } ] })");
  try {
    t.engine.templates().LoadText("bad.json", R"({ "objects": [ { "template": "templates/crate.json",
        "name": "Squashed", "components": [ { "type": "BoxCollider", "size": [1, 0] } ] } ] })");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    // Searches within the message instead of comparing its start, so text before the file name is
    // allowed.
    EXPECT_NE(std::string(e.what()).find("bad.json: Squashed: BoxCollider: the box size must be above zero"),
              std::string::npos)
        << e.what();
  }
}

TEST(PhysicsLoadTest, SettingsFilesReadLayersAndTheCollisionMatrix) {
  TestEngine t;
  auto settings = t.engine.assets().Load<PhysicsSettings>("physics/settings.json");
  EXPECT_EQ(settings->gravity, Vector2(0, -5));
  EXPECT_FLOAT_EQ(settings->fixedStep, 0.01f);
  EXPECT_EQ(settings->velocityIterations, 6);
  EXPECT_EQ(settings->positionIterations, 2);
  EXPECT_EQ(settings->NameToLayer("Gas"), 10);
  // A name that the settings don't hold gives -1, not an exception.
  EXPECT_EQ(settings->NameToLayer("TransparentFX"), -1);
  EXPECT_FALSE(settings->LayersCollide(5, 0));
  // Pairs are asked in both orders, here 31 with 5 and below 8 with 9, because an ignored pair
  // must hold whichever layer comes first. A layer can also ignore itself, as 10 does while 8 does
  // not.
  EXPECT_FALSE(settings->LayersCollide(31, 5));
  EXPECT_FALSE(settings->LayersCollide(8, 9));
  EXPECT_FALSE(settings->LayersCollide(9, 8));
  EXPECT_FALSE(settings->LayersCollide(10, 10));
  EXPECT_TRUE(settings->LayersCollide(8, 8));
  EXPECT_TRUE(settings->LayersCollide(0, 9));

  struct Bad {
    const char* text;
    const char* message;
  };
  // The second argument to FromText is used as the file name in errors, hence "x.json". The [0] in
  // the ignoreCollisions messages is the index of the faulty pair in the list.
  for (const Bad& b : {Bad{"{", "x.json: malformed JSON"}, Bad{R"({ "gravity": [1] })", "x.json: gravity: expected [x, y]"},
                       Bad{R"({ "fixedStep": 0 })", "x.json: fixedStep: expected seconds"},
                       Bad{R"({ "layers": ["A", "A"] })", "x.json: layers: \"A\" is named twice"},
                       Bad{R"({ "ignoreCollisions": [["Nope", 1]] })", "x.json: ignoreCollisions: [0]: no layer is named"},
                       Bad{R"({ "ignoreCollisions": [[1, 40]] })", "x.json: ignoreCollisions: [0]: layer 40"},
                       Bad{R"({ "gravitation": 1 })", "x.json: unknown key \"gravitation\""}}) {
    try {
      PhysicsSettings::FromText(b.text, "x.json");
      ADD_FAILURE() << b.text;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(b.message).size()), b.message) << e.what();
    }
  }
}

// The game solves with fewer iterations than the built-in settings: piles of units
// cost a quarter less a step, and every level still plays as its proofs say.
TEST(PhysicsLoadTest, TheShippedSettingsAreTheBuiltInOnesWithFewerSolverIterations) {
  std::ifstream in(std::string(DROVANEL_SOURCE_ASSETS) + "/config/physics.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  auto shipped = PhysicsSettings::FromText(text.str(), "config/physics.json");
  PhysicsSettings builtIn;
  EXPECT_EQ(shipped->gravity, Vector2(0, -9.81f));
  EXPECT_FLOAT_EQ(shipped->fixedStep, 0.02f);
  EXPECT_EQ(shipped->velocityIterations, 6);
  EXPECT_EQ(shipped->positionIterations, 2);
  // Compared with the built-in object too, so changing a default in code without changing the file
  // fails here.
  EXPECT_EQ(shipped->gravity, builtIn.gravity);
  EXPECT_EQ(shipped->fixedStep, builtIn.fixedStep);
  // ...and by two layers of its own: contact triggers that only the hero's body meets, and
  // dead enemies, which everything but the hero meets.
  auto names = builtIn.layerNames;
  names[14] = "HeroContact";
  names[15] = "Corpse";
  EXPECT_EQ(shipped->layerNames, names);
  auto matrix = builtIn.collisionMatrix;
  // Clears bit 14 from every row first. This must come before the lines that let layers 11 and 14
  // meet, or it would wipe the bit set in row 11.
  for (int layer = 0; layer < 32; ++layer) matrix[layer] &= ~(1u << 14);
  // Each rule is written into both rows, since the matrix holds a pair twice: row 14 gets bit 11
  // and row 11 gets bit 14. Plain assignment leaves layer 14 meeting nothing else, itself
  // included.
  matrix[14] = 1u << 11;
  matrix[11] |= 1u << 14;
  matrix[15] &= ~(1u << 11 | 1u << 14);
  matrix[11] &= ~(1u << 15);
  // The whole matrix is compared, so a further ignored pair in the shipped file fails even if it
  // touches neither new layer.
  EXPECT_EQ(shipped->collisionMatrix, matrix);

  // A world over the shipped assets takes them, and the engine's step with them.
  Engine engine({DROVANEL_SOURCE_ASSETS, 1});
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  EXPECT_EQ(world.gravity(), Vector2(0, -9.81f));
  EXPECT_FLOAT_EQ(engine.clock().fixedDeltaTime(), 0.02f);
  EXPECT_EQ(LayerMask::NameToLayer("Stone"), 9);
  // Default is layer 0 and Stone layer 9, so the mask is 1 + 512 = 513.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Stone"}).value, (1u << 0) | (1u << 9));
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
}

}  // namespace
}  // namespace dv::test
