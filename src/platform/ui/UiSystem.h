#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/AdOverlay.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiPainter.h"

namespace dv {

class Canvas;
class Engine;
class PointerHandler;
class SceneObject;

// The UI layer of one engine: its canvases, the per-frame UI pass (fields
// applied, rects laid out), pointer routing and the back key over an ad after
// input is sampled, and drawing after the world with the ad overlay on top of
// every canvas.
class UiSystem : public EngineSystem, public ScreenDrawer {
 public:
  static constexpr int kCanvasDrawOrder = 100;
  static constexpr int kAdDrawOrder = 1000;
  static constexpr int kAboveAdsDrawOrder = kAdDrawOrder + 50;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Applies fields and lays out every canvas for the current screen.
  void Refresh();
  // What a press at this screen point reaches: the handler of the topmost hit
  // widget (null when nothing is hit, or a plain widget is on top).
  PointerHandler* HandlerAt(Vector2 screen);
  // Whether a handler is still under the point as the topmost thing.
  bool IsUnder(const PointerHandler& handler, Vector2 screen) { return HandlerAt(screen) == &handler; }
  // The same among the canvases above the ads only; `covered` tells whether anything of theirs is hit.
  PointerHandler* HandlerAboveAdsAt(Vector2 screen, bool& covered);
  // The screen centre of the named button (by object name or path): "Notice" (the
  // oldest notice) while one shows, "AdClose" while a full-screen ad shows, else an
  // active interactable handler of a canvas.
  bool FindButtonPoint(std::string_view name, Vector2& screen);

  AdOverlay& adOverlay() { return ads_; }
  Vector2 screenSize() const;

  void SampleInput() override;
  void UpdateVisibility() override;
  void DrawScreen(DrawContext& context) override;

 private:
  struct AdDrawer : ScreenDrawer {
    UiSystem* ui = nullptr;
    void DrawScreen(DrawContext& context) override;
  };
  struct AboveAdsDrawer : ScreenDrawer {
    UiSystem* ui = nullptr;
    void DrawScreen(DrawContext& context) override;
  };
  void DrawCanvases(DrawContext& context, bool aboveAds);
  PointerHandler* HandlerAt(Vector2 screen, bool aboveAdsOnly, bool* covered);
  const std::vector<Canvas*>& Ordered();
  void LayoutNode(SceneObject& object, const UiRect& rect, const Affine2& world, uint32_t revision);
  void DrawNode(SceneObject& object, const UiRect& rect, const Affine2& world);
  // Walks in drawing order; `hit` ends as the last (topmost) object hit.
  void HitNode(SceneObject& object, const UiRect& rect, const Affine2& world, Vector2 screen, SceneObject*& hit);
  PointerHandler* FindNamed(SceneObject& object, std::string_view name);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> ordered_;
  UiPainter painter_;
  AdOverlay ads_;
  AdDrawer adDrawer_;
  AboveAdsDrawer aboveAdsDrawer_;
  PointerRouter router_;
};

}  // namespace dv
