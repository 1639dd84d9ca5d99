#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector.h"
#include "platform/render/Bounds.h"

namespace dv {

class Camera;
class Engine;
class Renderer;
class RenderBackend;
class DrawContext;

// Something drawn after the world, in screen pixels of the play field (the UI,
// ad overlays). The context maps points with the origin at the bottom-left, y up.
class ScreenDrawer {
 public:
  virtual ~ScreenDrawer() = default;
  virtual void DrawScreen(DrawContext& context) = 0;
};

// The presentation layer of one engine: its cameras and renderers, the
// visibility pass (frame step 8) and drawing (step 9) into a back end. Without a
// back end nothing is drawn, but visibility, trails and particles still run, so a
// headless run behaves exactly as a windowed one.
class RenderSystem : public EngineSystem {
 public:
  static constexpr int kHeadlessWidth = 720;
  static constexpr int kHeadlessHeight = 1280;
  // The play field is portrait 9:16 everywhere.
  static constexpr float kFieldAspect = 9.0f / 16.0f;

  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // The play field in pixels: 720x1280 headless; the back end's letterboxed field live.
  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size) { screenSize_ = size; }

  // Where frames go (null: nowhere). The back end outlives its use here.
  void SetBackend(RenderBackend* backend);
  RenderBackend* backend() const { return backend_; }

  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  Camera* mainCamera() const;
  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  // Screen drawers go after the world in ascending order (equal orders: first added first).
  void AddScreenDrawer(ScreenDrawer* drawer, int order);
  void RemoveScreenDrawer(ScreenDrawer* drawer);

  void UpdateVisibility() override;
  // Draws and presents when the back end shows every frame (a window).
  void Render() override;
  // Draws the current state into the back end now (headless frames, captures).
  void DrawFrame();
  // Draws the current state and saves it as a PNG; the reason when it cannot, else empty.
  std::string Capture(const std::string& file);
  // The same at `factor` times the play field's size in each direction (art is
  // rasterised at that size, so the picture is sharp), drawn apart from the back end.
  std::string Capture(const std::string& file, int factor);
  // Renderers drawn by the last DrawFrame (those in view).
  size_t drawnLastFrame() const { return drawn_; }

 private:
  Engine& engine_;
  RenderBackend* backend_ = nullptr;
  Vector2 screenSize_{kHeadlessWidth, kHeadlessHeight};
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> simulated_;  // those that move on their own
  // Scratch lists of the visibility pass, kept to spare an allocation each frame.
  std::vector<Ref<Component>> simulating_;
  struct Change {
    Ref<Component> renderer;
    bool visible;
  };
  std::vector<Change> changes_;
  // Counts visibility passes; a renderer notes the pass it was last checked in.
  uint64_t pass_ = 1;
  std::vector<Renderer*> order_;  // scratch: drawing order
  size_t drawn_ = 0;
  std::vector<std::pair<int, ScreenDrawer*>> screenDrawers_;
  // Kept between frames (its batch buffer is large); remade for a new back end or field size.
  std::unique_ptr<DrawContext> screenContext_;
  Vector2 screenContextSize_{};

  void DrawScreen();
  void Check(Renderer& r, const Bounds& view);
  bool CheckedLastPass(const Renderer& r) const;
  friend class Renderer;
};

}  // namespace dv
