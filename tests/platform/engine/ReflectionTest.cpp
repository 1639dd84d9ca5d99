/*
 * Checks the reflected view of components: filling fields from a file, calling methods by name,
 * reading values through text paths and casting by type. Most tests use Linker, which has a field
 * of each kind, and load it either as a prototype or as an instantiated copy. The file in kFile
 * serves both the reading test and the query test, so changing a value there affects both.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"
#include "platform/engine/ObjectQuery.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TypeRegistry.h"

namespace dv::test {
namespace {

struct Progress {
  static inline int coins = 120;
  static inline std::string name = "hero";
};

}  // namespace

// Registers static members under a name, so a query such as "Progress.coins" works without any
// object.
DV_STATIC_HOLDER(Progress) {
  holder.Field("coins", &Progress::coins);
  holder.Field("name", &Progress::name);
}

namespace {

// Level refers to object 2 before the file defines it, so references can only be resolved once all
// objects are known. The same id 2 fills an object, a Recorder or a Transform reference, depending
// on the field's type.
const char* kFile = R"({ "objects": [
  { "id": 1, "name": "Level", "components": [ { "type": "Linker",
      "target": 2, "recorder": 2, "trTarget": 2, "lstTargets": [2, null, 1],
      "count": 7, "speed": 0.25, "flag": true, "text": "hi", "mode": 2,
      "point": [1, 2], "place": [1, 2, 3], "tint": "#FF800080",
      "bonus": { "amount": 500, "reason": "video" },
      "bonuses": [ { "amount": 1 }, { "reason": "gift" } ],
      "numbers": [3, 1, 2], "gInstantiate": 2, "enabled": false } ],
    "children": [ { "id": 2, "name": "Hostage_Female", "tag": "Tag_Win",
                    "components": [ { "type": "Recorder", "label": "her" } ] } ] } ] })";

TEST(ReflectionTest, EveryFieldKindReadsFromAFile) {
  TestEngine t;
  const auto& roots = t.engine.templates().LoadText("kinds.json", kFile);
  SceneObject* level = t.engine.Instantiate(*roots.front());
  // her is looked up in the copy, so the checks below also prove that references were redirected
  // from the prototype's objects to the copy's.
  SceneObject* her = level->Find("Hostage_Female");
  auto& l = *level->GetComponent<Linker>();
  EXPECT_EQ(l.target.Get(), her);
  EXPECT_EQ(l.recorder.Get(), her->GetComponent<Recorder>());
  EXPECT_EQ(l.trTarget.Get(), &her->transform());
  ASSERT_EQ(l.lstTargets.size(), 3u);
  EXPECT_EQ(l.lstTargets[0].Get(), her);
  // A null entry keeps its place in the list, so the later entries do not move up.
  EXPECT_EQ(l.lstTargets[1].Get(), nullptr);
  EXPECT_EQ(l.lstTargets[2].Get(), level);
  EXPECT_EQ(l.count, 7);
  EXPECT_FLOAT_EQ(l.speed, 0.25f);
  EXPECT_TRUE(l.flag);
  EXPECT_EQ(l.text, "hi");
  EXPECT_EQ(l.mode, Linker::MODE::WILD);  // by integer
  EXPECT_EQ(l.point, (Vector2{1, 2}));
  EXPECT_EQ(l.place, (Vector3{1, 2, 3}));
  // The colour is written as RRGGBBAA: in "#FF800080" green and alpha are both 0x80, which is 128
  // of 255.
  EXPECT_FLOAT_EQ(l.tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(l.tint.a, 128 / 255.0f);
  EXPECT_EQ(l.bonus.amount, 500);
  EXPECT_EQ(l.bonus.reason, "video");
  ASSERT_EQ(l.bonuses.size(), 2u);
  EXPECT_EQ(l.bonuses[1].amount, 0);  // absent members keep their defaults
  EXPECT_EQ(l.bonuses[1].reason, "gift");
  EXPECT_EQ(l.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(l.gInstantiate.Get(), her);
  EXPECT_FALSE(l.enabled());
}

TEST(ReflectionTest, AssetsNamedByPathLoadOnceAndAreShared) {
  TestEngine t;
  const auto& roots = t.engine.templates().LoadText("notes.json", R"({ "objects": [
    { "name": "A", "components": [ { "type": "Linker", "note": "notes/hello.json" } ] },
    { "name": "B", "components": [ { "type": "Linker", "note": "notes/hello.json" } ] } ] })");
  auto* a = roots[0]->GetComponent<Linker>();
  auto* b = roots[1]->GetComponent<Linker>();
  ASSERT_TRUE(a->note);
  EXPECT_EQ(a->note->text, "hello");
  EXPECT_EQ(a->note.Get(), b->note.Get());
  // Unlike references to objects in the file, an asset reference is not redirected on
  // instantiation: the copy shares the prototype's asset.
  EXPECT_EQ(t.engine.Instantiate(*roots[0])->GetComponent<Linker>()->note.Get(), a->note.Get());
  try {
    t.engine.templates().LoadText("bad.json", R"({ "objects": [ { "name": "A", "components": [
      { "type": "Linker", "note": "notes/missing.json" } ] } ] })");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "bad.json: A: Linker.note: notes/missing.json: file not found");
  }
}

TEST(ReflectionTest, EnumValuesOutsideTheMembersAreKept) {
  TestEngine t;
  const auto& roots = t.engine.templates().LoadText(
      "e.json", R"({ "objects": [ { "components": [ { "type": "Linker", "mode": 9 } ] } ] })");
  // An unknown number is stored as it is, whereas an unknown member name makes the load fail.
  EXPECT_EQ(static_cast<int>(roots.front()->GetComponent<Linker>()->mode), 9);
}

TEST(ReflectionTest, MethodsAreCalledByName) {
  TestEngine t;
  auto* l = t.engine.CreateObject("L")->AddComponent<Linker>();
  const TypeInfo* type = TypeRegistry::Instance().Find("Linker");
  ASSERT_NE(type, nullptr);
  type->FindMethod("Poke")->call(*l, {});
  type->FindMethod("AddCount")->call(*l, MethodArg{5});
  type->FindMethod("AddCount")->call(*l, MethodArg{});  // a missing argument reads as 0
  EXPECT_EQ(l->calls, 1);
  // 5 from the first call plus 0 from the one without an argument.
  EXPECT_EQ(l->count, 5);
  EXPECT_EQ(type->FindMethod("Nothing"), nullptr);
}

TEST(ReflectionTest, QueriesWalkFieldsReferencesListsAndHolders) {
  TestEngine t;
  const auto& roots = t.engine.templates().LoadText("kinds.json", kFile);
  t.engine.Instantiate(*roots.front());
  struct Case {
    std::string path;
    Json expected;
  };
  // A path starts at a component type, an object path or a static holder, and each dot goes one
  // step further. "Linker.lstTargets.0.Recorder.label" takes the first list entry, Hostage_Female,
  // then her Recorder and its label. Going through the null entry 1 gives null, which is a valid
  // answer and not a problem. The Linker is found although it is disabled.
  const std::vector<Case> cases = {
      {"Linker.count", 7},
      {"Linker.mode", "WILD"},
      {"Linker.place", Json::array({1.0, 2.0, 3.0})},
      {"Linker.tint", "#FF800080"},
      {"Linker.bonus.amount", 500},
      {"Linker.bonuses.1.reason", "gift"},
      {"Linker.bonuses.count", 2},
      {"Linker.target", "Level/Hostage_Female"},
      {"Linker.target.tag", "Tag_Win"},
      {"Linker.recorder.label", "her"},
      {"Linker.lstTargets.0.Recorder.label", "her"},
      {"Linker.lstTargets.1.name", nullptr},
      {"Linker.enabled", false},
      {"Level/Hostage_Female/Recorder.label", "her"},
      {"Level/Hostage_Female/active", true},
      {"Progress.coins", 120},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(ObjectQuery::Evaluate(t.engine, c.path, problem), c.expected) << c.path;
    EXPECT_EQ(problem, "") << c.path;
  }
  // These also give null, so problem is what tells a bad path from a null value. bonuses has two
  // entries, which puts index 5 out of range.
  for (std::string bad : {"Nope.x", "Linker.nope", "Linker.bonuses.5", "Level/Ghost/Linker.count", "Linker..x",
                          "Progress.gems"}) {
    std::string problem;
    EXPECT_TRUE(ObjectQuery::Evaluate(t.engine, bad, problem).is_null()) << bad;
    EXPECT_NE(problem, "") << bad;
  }
}

struct CastBase : Component {};
// Must be found as a CastBase too, so comparing exact types would not be enough.
struct CastLeaf : CastBase {};

TEST(ReflectionTest, LookupsByTypeAgreeWithTheLanguageCastOverEveryRegisteredType) {
  auto holder = SceneObject::CreatePrototype("Every type");
  // Types without a create function cannot be made here and are skipped.
  for (const TypeInfo* info : TypeRegistry::Instance().All())
    if (info->create) holder->AddComponent(info->create(), info->hooks, info->type);
  holder->AddComponent<CastBase>();
  holder->AddComponent<CastLeaf>();
  ASSERT_GT(holder->components().size(), 64u);
  // Twice: the first pass fills the tables, the second reads them.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : holder->components()) {
      // Most pairs do not match, so this checks null results as well as successful casts.
      Component* p = c.get();
      EXPECT_EQ(ComponentCast<CastBase>(p), dynamic_cast<CastBase*>(p)) << c->TypeName();
      EXPECT_EQ(ComponentCast<Recorder>(p), dynamic_cast<Recorder*>(p)) << c->TypeName();
      EXPECT_EQ(ComponentCast<Linker>(p), dynamic_cast<Linker*>(p)) << c->TypeName();
    }
}

}  // namespace
}  // namespace dv::test
