#pragma once
#include <string>

#include "TestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace dv::test {

// A canvas on a 720x1280 screen (one pixel per canvas unit) and helpers to place
// UI objects and press the pointer through the real input path.
struct UiScene {
  TestEngine t;
  UiSystem& ui = t.engine.Extension<UiSystem>();
  InputSystem& input = t.engine.Extension<InputSystem>();
  SceneObject* canvas = MakeCanvas();

  SceneObject* MakeCanvas() {
    SceneObject* o = t.engine.CreateObject("Canvas");
    o->AddComponent<Canvas>();
    return o;
  }
  // A fixed-size object centred on a point of its parent (canvas units from its bottom-left).
  SceneObject* Box(const std::string& name, Vector2 centre, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject* o = t.engine.CreateObject(name, parent ? parent : canvas);
    auto* r = o->AddComponent<RectLayout>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->anchoredPosition = centre;
    r->sizeDelta = size;
    return o;
  }
  void Press(Vector2 at) {
    input.PushPointerDown(0, at);
    t.Frames(1);
  }
  void Drag(Vector2 to) {
    input.PushPointerMove(to);
    t.Frames(1);
  }
  void Release(Vector2 at) {
    input.PushPointerUp(0, at);
    t.Frames(1);
  }
  void Click(Vector2 at) {
    Press(at);
    Release(at);
  }
};

}  // namespace dv::test
