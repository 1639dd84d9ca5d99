#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/input/TouchPointer.h"
#include "platform/render/RenderBackend.h"

namespace dv {

class InputSystem;

// A resizable desktop window. The play field keeps its 9:16 aspect inside it
// with black bars; the mouse (left button = the finger) and the first touch
// drive the primary pointer, in play-field pixels with the origin bottom-left.
// F11 and Alt+Enter switch between the window and borderless full screen.
class SdlWindowBackend : public RenderBackend {
 public:
  static constexpr int kMinWidth = 180, kMinHeight = 320;
  // Where the window is when it is not full screen, and whether it is.
  struct Placement {
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
  };
  struct Options {
    Placement placement;
    bool vsync = true;
    std::string title = "Drovanel";
    std::string iconFile;  // an SVG or PNG; none: the system's default
  };
  // What the window said since the last poll, besides input.
  struct Events {
    bool quit = false;  // closed, or SIGINT / SIGTERM
    bool focusGained = false;
    bool focusLost = false;
    bool minimized = false;  // hidden or minimised: nothing of it can be seen
    bool restored = false;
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
  // Waits for the window's next event, at most this long (a paused game sleeps here).
  void WaitForEvent(int milliseconds);
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  // Play-field pixels (origin bottom-left) to window coordinates, as the mouse reports them.
  Vector2 FromField(Vector2 field) const;
  // The placement to restore at the next start.
  Placement placement() const;

 private:
  SdlWindowBackend() = default;
  void UpdateField();
  // Window coordinates to play-field pixels (origin bottom-left).
  Vector2 ToField(float windowX, float windowY) const;

  // The last size and position the window had outside full screen.
  void NoteWindowed();
  void SetIcon(const std::string& file);

  SDL_Window* window_ = nullptr;
  bool vsync_ = false;
  bool videoStarted_ = false;
  TouchPointer touch_;
  Placement windowed_;
};

}  // namespace dv
