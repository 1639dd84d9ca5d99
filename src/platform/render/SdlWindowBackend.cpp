/*
 * Opens an SDL window with a renderer and turns its events into game input. Open builds the parts
 * in order (video subsystem, window, renderer, play field); on a failure the half-built object's
 * destructor undoes what was started. BeginFrame refits field_ to the current output size, and
 * Present shows what was drawn. Poll drains SDL's queue, pushes keys, mouse and one finger into
 * the InputSystem, and returns quit and focus changes. Pointer positions go through ToField, which
 * relies on field_ being up to date.
 */
#include "platform/render/SdlWindowBackend.h"

#include <string_view>

#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderResources.h"
#include "platform/render/SdlLibraries.h"

namespace dv {

namespace {

Key KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: break;
  }
  // These ranges are mapped by offset, so Key must keep its letters, digits and function keys
  // consecutive, as SDL does: SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  return Key::None;
}

int ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// SDL's video drivers that draw into memory only.
bool IsOffscreenDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const Options& options, std::string& error) {
  SdlLibraries::EnsureImage();
  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after the subsystems started, so that the destructor, which also runs on the early
  // returns below, quits only what was begun.
  b->videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing, where a game would
  // run unseen until killed. Those serve only when asked for by name (window checks).
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so either way of naming a
  // driver lets an offscreen one through.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && IsOffscreenDriver(driver) && !(asked && *asked)) {
    error = std::string("cannot open a window: no display (SDL found only its \"") + driver + "\" video driver)";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(b->window_, 180, 320);
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(b->window_, -1, rendererFlags);
  // The software fallback does not ask for vsync, so vsync_ is read back below from the renderer
  // actually obtained rather than copied from the options.
  if (!r) r = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) {
    b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " video, " + info.name + " renderer" +
              (b->vsync_ ? ", vsync" : ""));
  }
  b->Attach(r);
  // A player's frames must not stall while art is rasterised at a new size.
  b->resources().SetRasteriseInBackground(true);
  // Needs the attached renderer, and gives field_ its first value, so that events polled before
  // the first frame already map correctly.
  b->UpdateField();
  return b;
}

// Also runs for a window that Open gave up on, where window_ may still be null. Detach comes first
// because a renderer must not outlive its window.
SdlWindowBackend::~SdlWindowBackend() {
  Detach();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::UpdateField() {
  int w = 0, h = 0;
  // Output size is in real pixels; the window size, which can be smaller on high-DPI displays,
  // only stands in when the renderer cannot tell.
  if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  field_ = Letterbox(w, h);
}

void SdlWindowBackend::BeginFrame() { UpdateField(); }

void SdlWindowBackend::Present() { SDL_RenderPresent(renderer()); }

Vector2 SdlWindowBackend::ToField(float wx, float wy) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer(), &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  // High-DPI windows have more output pixels than window coordinates.
  float px = wx * (ww > 0 ? static_cast<float>(ow) / ww : 1);
  float py = wy * (wh > 0 ? static_cast<float>(oh) / wh : 1);
  // The y axis turns over here: SDL counts down from the top, the field up from its bottom. With a
  // 540x960 window, a 1080x1920 output and a field filling it, the point (270, 240) becomes pixel
  // (540, 480) and then (540, 1440).
  return {px - field_.x, static_cast<float>(field_.h) - (py - field_.y)};
}

SdlWindowBackend::Events SdlWindowBackend::Poll(InputSystem& input) {
  Events out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focusLost = true;
          // Releases that happen while another window has the focus may never arrive, so
          // everything held is let go now. Clearing fingerDown_ lets the next touch become the
          // pointer; a finger still resting from before is ignored until it is put down again.
          input.ReleaseAll();
          fingerDown_ = false;
        }
        // Refitted at once, so that later pointer events in this same drain use the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateField();
        break;
      case SDL_KEYDOWN:
        // A held key sends repeated downs; only the first is pushed.
        if (e.key.repeat) break;
        if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input.PushKeyDown(k);
        break;
      case SDL_KEYUP:
        if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input.PushKeyUp(k);
        break;
      // Touches arrive as fingers; SDL's mouse copies of them are skipped.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = ButtonOf(e.button.button);
        if (b < 0) break;
        Vector2 p = ToField(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) input.PushPointerDown(b, p);
        else input.PushPointerUp(b, p);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.PushPointerMove(ToField(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Finger positions are fractions of the window, so they are scaled to window coordinates
        // first: 0.5 across a 540 wide window is 270.
        Vector2 p = ToField(e.tfinger.x * ww, e.tfinger.y * wh);
        // The first finger down owns the pointer until it lifts. A second one fails both this test
        // and the id test below, so its whole gesture is dropped.
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          input.PushPointerDown(0, p);
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
          if (e.type == SDL_FINGERMOTION) input.PushPointerMove(p);
          if (e.type == SDL_FINGERUP) {
            fingerDown_ = false;
            input.PushPointerUp(0, p);
          }
        }
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace dv
