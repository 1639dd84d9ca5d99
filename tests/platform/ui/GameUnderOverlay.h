#pragma once
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ButtonWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScriptedClicks.h"
#include "platform/ui/UiSystem.h"
#include "platform/services/AdNetwork.h"

namespace dv::test {

// What game code reads of the pointer and the back key each frame.
struct PointerProbe : Component {
  int downs = 0, ups = 0, backs = 0;
  void OnUpdate() override {
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
    backs += Input::GetKeyDown(Key::Escape);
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

// A play screen for what draws over it: the UI, input, the ad network, a pointer probe
// and the full-screen game button.
struct GameUnderOverlay : ::testing::Test {
  TestEngine t;
  // Scripted clicks join before input, as in a headless run.
  ScriptedClicks& clicks = t.engine.Extension<ScriptedClicks>();
  UiSystem& ui = t.engine.Extension<UiSystem>();
  InputSystem& input = t.engine.Extension<InputSystem>();
  AdNetwork& ads = t.engine.Extension<AdNetwork>();
  PointerProbe* probe = t.engine.CreateObject("Probe")->AddComponent<PointerProbe>();
  int gameClicks = 0;

  GameUnderOverlay() { AddFullScreenButton(t.engine, gameClicks); }
  // An ad of this kind loaded and shown over the game; a rewarded one counts its rewards.
  void ShowAd(AdKind kind = AdKind::Interstitial, int* rewards = nullptr) {
    std::shared_ptr<Ad> ad;
    ads.Load(kind, "unit", [&](std::shared_ptr<Ad> a, const std::string&) { ad = a; });
    t.Frames(40);
    ASSERT_TRUE(ad);
    ads.Show(ad, [rewards](const Reward&) {
      if (rewards) ++*rewards;
    });
    ASSERT_NE(ads.showing(), nullptr);
  }
  void ShowInterstitial() { ShowAd(); }
  // The back key goes down for a frame, then up.
  void Back() {
    input.PushKeyDown(Key::Escape);
    t.Frames(1);
    input.PushKeyUp(Key::Escape);
    t.Frames(1);
  }
};

}  // namespace dv::test
