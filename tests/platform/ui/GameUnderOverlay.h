#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"

namespace dv::test {

// What game code reads of the pointer each frame.
struct PointerProbe : Component {
  int downs = 0, ups = 0;
  void OnUpdate() override {
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
  }
};

// A full-screen game button under everything an overlay draws; counts its clicks.
inline void AddFullScreenButton(Engine& engine, int& clicks) {
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* b = engine.CreateObject("BtnPlay", canvas);
  b->AddComponent<RectLayout>()->Stretch();
  b->AddComponent<ImageWidget>();
  b->AddComponent<ButtonWidget>()->onClick.AddListener([&clicks] { ++clicks; });
}

}  // namespace dv::test
