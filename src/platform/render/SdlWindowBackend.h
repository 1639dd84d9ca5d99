#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace dv {

class InputSystem;

// A resizable desktop window. The play field keeps its 9:16 aspect inside it
// with black bars; the mouse (left button = the finger) and the first touch
// drive the primary pointer, in play-field pixels with the origin bottom-left.
class SdlWindowBackend : public RenderBackend {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Drovanel";
  };
  // What the window said since the last poll, besides input.
  struct Events {
    bool quit = false;  // closed, or SIGINT / SIGTERM
    bool focusGained = false;
    bool focusLost = false;
  };

  // Null, with the reason, when there is no display or no renderer. SDL's drivers
  // that draw nowhere count as no display unless SDL_VIDEODRIVER names a driver.
  static std::unique_ptr<SdlWindowBackend> Open(const Options& options, std::string& error);
  ~SdlWindowBackend() override;

  void BeginFrame() override;
  bool presentsEveryFrame() const override { return true; }
  void Present() override;
  // Presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  SDL_Window* window() const { return window_; }

  // Drains the window's events into input.
  Events Poll(InputSystem& input);

 private:
  SdlWindowBackend() = default;
  void UpdateField();
  // Window coordinates to play-field pixels (origin bottom-left).
  Vector2 ToField(float windowX, float windowY) const;

  SDL_Window* window_ = nullptr;
  bool vsync_ = false;
  bool videoStarted_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace dv
