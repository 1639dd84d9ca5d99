#pragma once
#include <string>

#include "platform/render/TextLayout.h"
#include "platform/services/AdTypes.h"
#include "platform/ui/Affine2.h"

namespace dv {

class AdNetwork;
class UiPainter;

// The simulated ad network on screen, above every canvas: visible banners as
// strips at their positions, and the full-screen ad as a dimmed overlay with a
// card (its kind, the countdown, a close button named "AdClose" once the network
// shows it). Sizes are in
// the canvas's reference units, 2 per density-independent pixel (a 720-unit wide
// reference is a 360 dp phone), so ads scale exactly like the UI.
class AdOverlay {
 public:
  static constexpr const char* kCloseName = "AdClose";
  static constexpr float kUnitsPerDp = 2;

  // The reference canvas fitted to a screen: scale, and size in canvas units.
  void Fit(Vector2 screen);
  float scale() const { return scale_; }

  // A banner's rect in canvas units.
  UiRect BannerRect(const Ad& banner) const;
  UiRect CardRect() const;
  UiRect CloseRect() const;

  // True when the point is the overlay's (a full-screen ad covers everything, a
  // banner its strip): the press is then kept from everything below.
  bool Press(const AdNetwork* network, Vector2 screen);
  // The release of the overlay's press: a release on the close button closes the ad.
  void Release(AdNetwork* network, Vector2 screen);
  void Cancel() { closePressed_ = false; }
  // The back key: while a full-screen ad shows, the key is the overlay's (true), and it
  // closes the ad as its close button would, when that button is on the ad.
  bool Back(AdNetwork* network);
  // The close button's centre in screen pixels while it shows on a full-screen ad.
  bool ClosePoint(const AdNetwork* network, Vector2& screen) const;

  void Draw(UiPainter& painter, const AdNetwork& network);

  // A label whose laid-out block is kept until its text changes.
  struct Label {
    TextBlock block;
    std::string key;
    void Set(const std::string& text, int pixels, Color color, bool bold);
  };

 private:
  Vector2 ToCanvas(Vector2 screen) const { return screen / scale_; }
  void DrawDim(UiPainter& painter, const Affine2& world, const UiRect& card, float radius);
  void DrawLabel(UiPainter& painter, Label& label, const std::string& text, float size, Color color, bool bold,
                 Vector2 centre);

  float scale_ = 1;
  Vector2 size_{720, 1280};
  bool closePressed_ = false;
  Label bannerBadge_, bannerText_, kind_, countdown_, caption_, close_;
  std::string countdownText_;
  int countdownShown_ = -1;
};

}  // namespace dv
