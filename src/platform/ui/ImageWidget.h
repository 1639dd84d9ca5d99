#pragma once
#include <SDL.h>

#include "platform/engine/FieldTypes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Widget.h"

namespace dv {

// Art (or a plain colour when it has none) filling its rect. Sliced images keep
// their corners (`sliceBorder` art pixels) unstretched, for panels and buttons
// of any size; filled images show `fillAmount` (0..1) of themselves, cut
// horizontally, vertically or as a clock hand sweep (a sliced image with a
// border fills horizontally or vertically with its corners intact).
class ImageWidget : public Widget {
 public:
  enum class Type : int32_t { Simple, Sliced, Filled };
  enum class FillMethod : int32_t { Horizontal, Vertical, Radial360 };

  Sprite sprite;
  Type imageType = Type::Simple;
  bool preserveAspect = false;
  float sliceBorder = 0;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;

  // Shown instead of `sprite` while set (a button's pressed look).
  Sprite overrideSprite;

  void Sync() override;
  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& world) override;
  // fillAmount as drawn: clamped to 0..1 (a value that is not a number draws nothing).
  float FillAmount() const;

 private:
  const Sprite& Shown() const { return overrideSprite ? overrideSprite : sprite; }
  UiRect Fitted(const UiRect& rect) const;
  // `keep` trims the slices to the filled part (a sliced bar that fills).
  void DrawSliced(UiPainter& painter, SDL_Texture* texture, const UiRect& rect, const UiRect& keep, const Affine2& world,
                  SDL_Color color);
  void DrawRadial(UiPainter& painter, SDL_Texture* texture, const UiRect& rect, const Affine2& world, SDL_Color color,
                  float amount);
};

}  // namespace dv

DV_ENUM(dv::ImageWidget::Type, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
DV_ENUM(dv::ImageWidget::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});
