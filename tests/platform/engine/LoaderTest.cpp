/*
 * Feeds broken object files to the template library and checks the text of the LoadError each one
 * raises. A message leads from the file through the object's path to the field and the reason, so
 * that a content author can find the mistake. Most cases put a single fault on the child Pin_A
 * through FileWith, while those about templates spell out the file themselves. A last test checks
 * that a failed load leaves nothing behind under its name.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "TestSupport.h"
#include "platform/engine/TemplateLibrary.h"

namespace dv::test {
namespace {

// Wraps one object (with a child) in a file; `components` goes on the child.
std::string FileWith(const std::string& childComponents, const std::string& extraChildKeys = "") {
  // extraChildKeys is pasted right after the name, so it must start with a comma. The pasted keys
  // may repeat earlier ones, and the later value then counts: adding "id": 1 replaces the child's
  // id 2 and so clashes with Level.
  return R"({ "objects": [ { "id": 1, "name": "Level", "children": [
           { "id": 2, "name": "Pin_A")" +
         extraChildKeys + R"(, "components": [ )" + childComponents + R"( ] } ] } ] })";
}

TEST(LoaderTest, EachErrorNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // the whole expected message
  };
  // Failures inside a value add their own step after the field. In lstTargets [1, "x"] the second
  // element is wrong, and counting from 0 gives "[1]". Ids fail in two ways: 99 names no object at
  // all, while 1 names Level, which exists but has no Recorder. Nested templates chain their
  // prefixes, so the loop case shows the whole route from loop_a through loop_b and back.
  const std::vector<Case> cases = {
      {"malformed JSON", R"({ "objects": [ { "name": "A", } ] })", "bad.json: malformed JSON: parse error at line 1"},
      {"not a scene", R"([1, 2])", "bad.json: expected an object with an \"objects\" list"},
      {"unknown type", FileWith(R"({ "type": "Frobnicator" })"), "bad.json: Level/Pin_A: unknown component type \"Frobnicator\""},
      {"unknown field", FileWith(R"({ "type": "Linker", "sped": 2 })"), "bad.json: Level/Pin_A: Linker.sped: unknown field"},
      {"dangling id", FileWith(R"({ "type": "Linker", "target": 99 })"),
       "bad.json: Level/Pin_A: Linker.target: no object with id 99 in this file"},
      {"component missing on the target", FileWith(R"({ "type": "Linker", "recorder": 1 })"),
       "bad.json: Level/Pin_A: Linker.recorder: object 1 (Level) has no dv::test::Recorder"},
      {"wrong value type", FileWith(R"({ "type": "Linker", "speed": "fast" })"),
       "bad.json: Level/Pin_A: Linker.speed: expected a number, got a string"},
      {"not an integer", FileWith(R"({ "type": "Linker", "count": 2.5 })"),
       "bad.json: Level/Pin_A: Linker.count: expected an integer, got 2.5"},
      {"unknown enum member", FileWith(R"({ "type": "Linker", "mode": "SIDEWAYS" })"),
       "bad.json: Level/Pin_A: Linker.mode: \"SIDEWAYS\" is not a member of dv::test::Linker::MODE"},
      {"bad list element", FileWith(R"({ "type": "Linker", "lstTargets": [1, "x"] })"),
       "bad.json: Level/Pin_A: Linker.lstTargets: [1]: expected an object id or null, got a string"},
      {"bad record member", FileWith(R"({ "type": "Linker", "bonus": { "amount": 1, "why": 2 } })"),
       "bad.json: Level/Pin_A: Linker.bonus: why: unknown field of dv::test::Bonus"},
      {"missing template", FileWith(R"({ "type": "Linker", "gInstantiate": { "template": "templates/none.json" } })"),
       "bad.json: Level/Pin_A: Linker.gInstantiate: templates/none.json: file not found"},
      {"template leaving the assets", FileWith(R"({ "type": "Linker", "gInstantiate": { "template": "../x.json" } })"),
       "bad.json: Level/Pin_A: Linker.gInstantiate: ../x.json: asset paths may not leave the assets folder"},
      {"duplicate id", FileWith("", R"(, "id": 1)"), "bad.json: Level/Pin_A: id: id 1 is used twice"},
      {"unknown object key", FileWith("", R"(, "colour": 3)"), "bad.json: Level/Pin_A: unknown key \"colour\""},
      {"layer out of range", FileWith("", R"(, "layer": 40)"), "bad.json: Level/Pin_A: layer: 40 is outside 0..31"},
      {"bad position", FileWith("", R"(, "position": [1])"), "bad.json: Level/Pin_A: position: expected [x, y, z] or [x, y], got [1]"},
      {"edited child the template lacks",
       R"({ "objects": [ { "template": "templates/unit.json", "children": [ { "child": "Shell" } ] } ] })",
       "bad.json: Unit: child: the template has no child \"Shell\""},
      {"edited child of a plain object", R"({ "objects": [ { "name": "A", "children": [ { "child": "B" } ] } ] })",
       "bad.json: A: child: only the children of a template's copy can be edited"},
      {"edited child renamed",
       R"({ "objects": [ { "template": "templates/unit.json", "children": [ { "child": "Core", "name": "X" } ] } ] })",
       "bad.json: Unit/Core: name: an edited child keeps its own"},
      {"template including itself", R"({ "objects": [ { "template": "templates/loop_a.json" } ] })",
       "bad.json: template: templates/loop_a.json: A: template: templates/loop_b.json: B: template: "
       "templates/loop_a.json: includes itself as a template"},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so that nothing loaded or half loaded by one can affect the
    // next.
    TestEngine t;
    try {
      t.engine.templates().LoadText("bad.json", c.text);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what;
    }
  }
}

TEST(LoaderTest, AFailedFileIsNotKeptAndACorrectOneLoadsAfterIt) {
  TestEngine t;
  // Both calls use the name x.json, so a kept failure would show up in the second. An empty object
  // list is valid.
  EXPECT_THROW(t.engine.templates().LoadText("x.json", "{"), LoadError);
  EXPECT_NO_THROW(t.engine.templates().LoadText("x.json", R"({ "objects": [] })"));
  EXPECT_THROW(t.engine.templates().LoadFile("templates/missing.json"), LoadError);
}

}  // namespace
}  // namespace dv::test
