#include "platform/render/SdlWindowBackend.h"

#include <SDL_image.h>

#include <cstdlib>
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

// The OpenGL renderer's name as the driver gives it (the SDL renderer's context is current).
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool RendersGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
  std::string name = GlRendererName();
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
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
  b->videoStarted_ = true;
  // Without a display SDL falls back to drivers that show nothing, where a game would
  // run unseen until killed. Those serve only when asked for by name (window checks).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && IsOffscreenDriver(driver) && !(asked && *asked)) {
    error = std::string("cannot open a window: no display (SDL found only its \"") + driver + "\" video driver)";
    return nullptr;
  }
  Placement at = options.placement;
  // A kept position off every display (a screen since unplugged) would hide the window.
  if (at.x != static_cast<int>(SDL_WINDOWPOS_CENTERED) || at.y != static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
    bool seen = false;
    SDL_Point corner{at.x + 40, at.y + 40};
    for (int d = 0; d < SDL_GetNumVideoDisplays() && !seen; ++d) {
      SDL_Rect bounds;
      seen = SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds);
    }
    if (!seen) at.x = at.y = SDL_WINDOWPOS_CENTERED;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (at.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  b->window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height, flags);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  b->windowed_ = at;
  b->windowed_.fullscreen = false;
  if (!at.fullscreen) b->NoteWindowed();
  SDL_SetWindowMinimumSize(b->window_, kMinWidth, kMinHeight);
  if (!options.iconFile.empty()) b->SetIcon(options.iconFile);
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(b->window_, -1, rendererFlags);
  // OpenGL drawn by the processor (no graphics card: a virtual machine, a remote
  // desktop) costs several times what SDL's own software renderer does; the game
  // then draws in software into the window's plain framebuffer instead.
  if (r && RendersGlInSoftware(r)) {
    Log::Info(std::string("window: OpenGL is drawn by the processor (") + GlRendererName() + "); drawing in software");
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  if (!r) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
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

void SdlWindowBackend::SetIcon(const std::string& file) {
  // Rasterised at a size window managers show crisply in task bars and switchers.
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 128, 128) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    Log::Warning("window icon " + file + " cannot be read (" + SDL_GetError() + "); the system's is used");
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindowBackend::NoteWindowed() {
  if (fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

bool SdlWindowBackend::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowBackend::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (on) NoteWindowed();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("full screen cannot be ") + (on ? "entered" : "left") + ": " + SDL_GetError());
    return;
  }
  // Back in a window: where it was before.
  if (!on) {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  UpdateField();
}

SdlWindowBackend::Placement SdlWindowBackend::placement() const {
  Placement p = windowed_;
  p.fullscreen = fullscreen();
  return p;
}

void SdlWindowBackend::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlWindowBackend::UpdateField() {
  int w = 0, h = 0;
  // Output size is in real pixels; the window size, which can be smaller on high-DPI displays,
  // only stands in when the renderer cannot tell.
  if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  field_ = Letterbox(w, h);
}

void SdlWindowBackend::BeginFrame() { UpdateField(); }

void SdlWindowBackend::Present() {
  SDL_RenderPresent(renderer());
  // SDL measures a finger against the renderer's viewport of the moment it arrives;
  // between frames that must be the whole window, as Poll reads fingers.
  SDL_RenderSetViewport(renderer(), nullptr);
}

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

Vector2 SdlWindowBackend::FromField(Vector2 field) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer(), &ow, &oh) != 0) {
    ow = ww;
    oh = wh;
  }
  float px = field.x + field_.x, py = static_cast<float>(field_.h) - field.y + field_.y;
  return {px * (ow > 0 ? static_cast<float>(ww) / ow : 1), py * (oh > 0 ? static_cast<float>(wh) / oh : 1)};
}

SdlWindowBackend::Events SdlWindowBackend::Poll(InputSystem& input) {
  Events out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.quit = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // Of opposite events in one poll the last one tells where the window is now.
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            out.focusLost = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            out.focusGained = false;
            input.ReleaseAll();
            touch_.Cancel();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            out.minimized = true;
            out.restored = false;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            out.restored = true;
            out.minimized = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateField();
            NoteWindowed();
            break;
          case SDL_WINDOWEVENT_MOVED: NoteWindowed(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        // The window's own keys: they switch full screen and reach no game code.
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.sym == SDLK_F11 || (alt && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))) {
          SetFullscreen(!fullscreen());
          break;
        }
        if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input.PushKeyDown(k);
        break;
      }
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
        // Finger positions are fractions of the window.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Vector2 p = ToField(e.tfinger.x * ww, e.tfinger.y * wh);
        TouchPointer::Phase phase = e.type == SDL_FINGERDOWN   ? TouchPointer::Phase::Down
                                    : e.type == SDL_FINGERUP ? TouchPointer::Phase::Up
                                                             : TouchPointer::Phase::Move;
        touch_.OnFinger(phase, e.tfinger.fingerId, p, input);
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace dv
