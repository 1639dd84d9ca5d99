#pragma once
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace dv {

class Engine;

// Notices for the player that stay until dismissed (progress that cannot be saved,
// say): cards stacked at the top of the play field, oldest first, over everything,
// the ad overlay included. A tap on a card dismisses it and is the card's own: the
// UI's pointer routing gives the board the first look at every press, and game code
// does not see it. Sizes are in the same reference units as the ad overlay. The
// board makes no input layer, so it may join an engine at any time.
class NoticeBoard : public EngineSystem, public ScreenDrawer {
 public:
  static constexpr int kDrawOrder = UiSystem::kAdDrawOrder + 100;
  // The name a scripted click gives to press the oldest notice.
  static constexpr const char* kClickName = "Notice";

  explicit NoticeBoard(Engine& engine);
  ~NoticeBoard() override;

  // Shows `text` to the player until dismissed (and logs it as a warning); posting
  // a text already shown does nothing.
  void Post(const std::string& text);
  // Texts currently shown, oldest first.
  const std::vector<std::string>& shown() const { return shown_; }
  void Dismiss(size_t index);

  // True when a notice is at this screen point: the press is then the board's.
  bool Press(Vector2 screen);
  // The release of the board's press: on the notice pressed, it dismisses it.
  void Release(Vector2 screen);
  // The centre of the oldest notice in screen pixels; false when none shows.
  bool ClickPoint(Vector2& screen);
  // A notice's card in screen pixels (y up), for tests and scripted presses.
  UiRect CardOnScreen(size_t index);

  void DrawScreen(DrawContext& context) override;

 private:
  struct Card {
    TextBlock block;
    std::string key;
    float textHeight = 0;  // reference units
    UiRect rect;           // reference units, y up
  };
  // Fits the reference canvas to the screen and lays the cards out when needed.
  void Layout();
  int CardAt(Vector2 screen);

  RenderSystem& render_;  // made before the board, so it outlives it
  std::vector<std::string> shown_;
  std::vector<Card> cards_;  // one per shown text
  bool dirty_ = true;
  float scale_ = 1;
  Vector2 size_{720, 1280};
  TextBlock hint_, mark_;
  std::string hintKey_, markKey_;
  std::string pressed_;  // the text of the notice pressed, empty when none
  UiPainter painter_;
};

}  // namespace dv
