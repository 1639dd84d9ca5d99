/*
 * Checks that calls written in a scene file reach component methods by name, and that a bad call
 * stops the load. The first test instantiates a scene, then fires its bindings with pointer
 * presses and a slider change, reading the results from the Linker component. The second builds
 * small scenes as text, each with one faulty call, and reads the error message.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/engine/LoadError.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/engine/TestComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/SliderWidget.h"

namespace dv::test {
namespace {

// Copies every root of the file into the engine in one call. The collected pointers do not own the
// templates, so the loaded roots must still be alive when they are instantiated.
std::vector<SceneObject*> Instantiate(Engine& engine, const std::string& path) {
  std::vector<const SceneObject*> sources;
  for (const auto& root : engine.templates().LoadFile(path)) sources.push_back(root.get());
  return engine.InstantiateAll(sources);
}

TEST(BindingTest, CallsBoundInTheSceneFileRunByMethodName) {
  TestEngine t;
  Instantiate(t.engine, "ui/Bindings.json");
  auto* linker = t.engine.FindComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  InputSystem& input = t.engine.Extension<InputSystem>();
  input.PushPointerDown(0, {360, 640});
  input.PushPointerUp(0, {360, 640});
  t.Frames(1);
  EXPECT_EQ(linker->calls, 1);

  // A bound call hands its argument to the method (canvas 0.8 of 1280 is 1024 up).
  input.PushPointerDown(0, {360, 1024});
  input.PushPointerUp(0, {360, 1024});
  t.Frames(1);
  EXPECT_EQ(linker->count, 5);
  // Cleared so that the 3 checked next can come only from the slider and not mix with the 5 from
  // the button.
  linker->count = 0;

  // A value event passes its value to the bound method (a whole-number slider's 3 as the int 3).
  t.engine.FindComponent<SliderWidget>()->SetValue(3);
  EXPECT_EQ(linker->count, 3);
}

TEST(BindingTest, ABindingToAnUnknownComponentOrMethodIsALoadErrorNamingTheButton) {
  struct Case {
    const char* what;
    std::string call;
    std::string message;
  };
  // Each message is only a part of the full error, which must also name the button and the field.
  const Case cases[] = {
      {"unknown component", R"({ "target": 1, "component": "GameManagerX", "method": "OnNextLevel" })",
       "unknown component type \"GameManagerX\""},
      {"unknown method", R"({ "target": 1, "component": "Linker", "method": "OnNextLevel" })",
       "Linker has no method \"OnNextLevel\" to call"},
      {"target without it", R"({ "target": 2, "component": "Linker", "method": "Poke" })", "object Canvas has no Linker"},
      {"argument of no kind", R"({ "target": 1, "component": "Linker", "method": "AddCount", "argument": [5] })",
       "expected true, false, a number or a text"},
  };
  for (const Case& c : cases) {
    TestEngine t;
    // The faulty call is spliced into the button's onClick list. Object 1 carries the Linker and
    // object 2 does not, which is why target 2 fails even though the object exists.
    std::string text = R"({ "objects": [ { "id": 1, "name": "Receiver", "components": [ { "type": "Linker" } ] },
      { "id": 2, "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "id": 3, "name": "BtnNext", "components": [ { "type": "RectLayout" },
          { "type": "ButtonWidget", "onClick": [ )" + c.call + R"( ] } ] } ] } ] })";
    try {
      t.engine.templates().LoadText("bad.json", text);
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const LoadError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("Canvas/BtnNext"), std::string::npos) << message;
      EXPECT_NE(message.find("onClick"), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
}

}  // namespace
}  // namespace dv::test
