/*
 * Checks how object trees are copied, whether the source is a live object, a template file or
 * template text written in the test. The tests build or load a source tree, instantiate it, then
 * look up the copies and compare references, overridden fields and fields left alone. Linker
 * carries the references and values under test, and the shared hook log shows which callbacks ran
 * during a copy.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv::test {
namespace {

TEST(TemplateTest, InstantiationRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  TestEngine t;
  SceneObject* outside = t.engine.CreateObject("Outside");
  SceneObject* source = t.engine.CreateObject("Source");
  SceneObject* inner = t.engine.CreateObject("Inner", source);
  auto* link = source->AddComponent<Linker>();
  link->target = inner;
  link->trTarget = &inner->transform();
  // The list mixes both cases: entry 0 lies outside the copied tree and must stay as it is, entry
  // 1 lies inside and must become the copy's own child.
  link->lstTargets = {outside, inner};
  link->recorder = inner->AddComponent<Recorder>();
  link->count = 4;

  SceneObject* copy = t.engine.Instantiate(*source, {3, 4, 0}, 90);
  ASSERT_NE(copy, source);
  SceneObject* copyInner = copy->Find("Inner");
  ASSERT_NE(copyInner, nullptr);
  auto* copied = copy->GetComponent<Linker>();
  EXPECT_EQ(copied->target.Get(), copyInner);
  EXPECT_EQ(copied->trTarget.Get(), &copyInner->transform());
  EXPECT_EQ(copied->recorder.Get(), copyInner->GetComponent<Recorder>());
  EXPECT_EQ(copied->lstTargets[0].Get(), outside);
  EXPECT_EQ(copied->lstTargets[1].Get(), copyInner);
  EXPECT_EQ(copied->count, 4);
  EXPECT_EQ(copy->transform().position(), (Vector3{3, 4, 0}));
  EXPECT_FLOAT_EQ(copy->transform().rotation(), 90);
}

TEST(TemplateTest, InstancesInAFileMergeTheirOverridesIntoTheTemplate) {
  TestEngine t;
  Template level = t.engine.templates().LoadTemplate("templates/level.json");
  // Cleared after loading, so the comparison further down sees just the hooks run by Instantiate
  // and nothing left by earlier tests.
  HookLog().clear();
  SceneObject* copy = t.engine.Instantiate(level);
  ASSERT_NE(copy, nullptr);
  SceneObject* a = copy->Find("UnitA");
  SceneObject* b = copy->Find("UnitB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->tag(), "Tag_Stone");
  EXPECT_EQ(a->layer(), 9);
  EXPECT_EQ(b->transform().position(), (Vector3{-1, 2, 0}));
  // Positions here are in world space, so Core ends 0.5 above its unit's (-1, 2): placing the
  // instance carried the child along.
  EXPECT_EQ(b->Find("Core")->transform().position(), (Vector3{-1, 2.5f, 0}));
  auto* la = a->GetComponent<Linker>();
  auto* lb = b->GetComponent<Linker>();
  EXPECT_FLOAT_EQ(la->speed, 2.5f);
  EXPECT_FLOAT_EQ(lb->speed, 7);
  EXPECT_EQ(lb->count, 3);
  EXPECT_EQ(lb->mode, Linker::MODE::FAST);  // not overridden: the template's value
  EXPECT_EQ(lb->target.Get(), b->Find("Core"));
  // The level's list names its two instances.
  auto* root = copy->GetComponent<Linker>();
  // Asserted, not just expected, because the indexing below would read past the end of a shorter
  // list.
  ASSERT_EQ(root->lstTargets.size(), 2u);
  EXPECT_EQ(root->lstTargets[0].Get(), a);
  EXPECT_EQ(root->lstTargets[1].Get(), b);
  // Creation hooks ran at once, in hierarchy order, before any enable hook.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"core.OnCreate", "core.OnCreate", "core.OnEnable",
                                                 "core.OnEnable"}));
  EXPECT_EQ(a->GetComponent<Linker>()->gInstantiate.path(), "templates/unit.json");
}

TEST(TemplateTest, AnInstanceEditsAChildOfItsTemplateByName) {
  TestEngine t;
  // Object 2 is an instance of the unit template. The entry with "child" picks out the Core that
  // the template already has, the entry with "name" makes a new object, and the Linker's target 3
  // is the id given to Core.
  const auto& roots = t.engine.templates().LoadText("edit.json", R"({ "objects": [
    { "id": 1, "name": "Level", "components": [ { "type": "Linker", "target": 3 } ],
      "children": [ { "id": 2, "template": "templates/unit.json",
        "children": [ { "child": "Core", "id": 3, "active": false, "position": [0, 1],
                        "components": [ { "type": "Recorder", "throwOnUpdate": true } ],
                        "children": [ { "name": "Added" } ] } ] } ] } ] })");
  SceneObject* copy = t.engine.Instantiate(*roots[0]);
  SceneObject* unit = copy->Find("Unit");
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->childCount(), 1u);  // edited, not added
  SceneObject* core = unit->child(0);
  EXPECT_FALSE(core->activeSelf());
  // The file gives two numbers for the position; z comes out as 0.
  EXPECT_EQ(core->transform().localPosition(), (Vector3{0, 1, 0}));
  auto* recorder = core->GetComponent<Recorder>();
  EXPECT_TRUE(recorder->throwOnUpdate);
  EXPECT_EQ(recorder->label, "core");  // not overridden: the template's value
  EXPECT_NE(core->Find("Added"), nullptr);
  // An id given to the edited child lets the file refer to it.
  EXPECT_EQ(copy->GetComponent<Linker>()->target.Get(), core);
}

TEST(TemplateTest, EachTemplateFileIsParsedOnce) {
  TestEngine t;
  Template first = t.engine.templates().LoadTemplate("templates/unit.json");
  Template second = t.engine.templates().LoadTemplate("templates/unit.json");
  // Equal pointers mean the second load handed back the first prototype instead of building
  // another.
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_TRUE(first.Get()->isPrototype());
  // Instantiating a prototype leaves the prototype as it was.
  SceneObject* copy = t.engine.Instantiate(first);
  copy->SetName("Changed");
  EXPECT_EQ(first.Get()->name(), "Unit");
  EXPECT_FALSE(copy->isPrototype());
}

}  // namespace
}  // namespace dv::test
