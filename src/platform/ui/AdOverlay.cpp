/*
 * Draws the simulated ads and takes the pointer and back-key input that belongs to them. Fit sets
 * the scale and canvas size on which the rects, hit tests and drawing depend, so it has to run
 * first and again when the screen changes. Whether an ad is open is not stored here: the calls ask
 * the AdNetwork, and closing goes through its CloseShowing. The state kept between calls is the
 * close button's press and the cached labels.
 */
#include "platform/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/UiPainter.h"

namespace dv {

namespace {
constexpr Vector2 kReference{720, 1280};
constexpr Vector2 kCard{600, 760};
constexpr Vector2 kClose{360, 104};
constexpr SDL_Color kDim{10, 14, 30, 190};
constexpr SDL_Color kCardColor{255, 255, 255, 255};
constexpr float kCardRadius = 36;
constexpr SDL_Color kCardBand{255, 196, 0, 255};
constexpr SDL_Color kBannerColor{250, 251, 255, 255};
constexpr SDL_Color kBannerEdge{206, 212, 228, 255};
constexpr SDL_Color kBadge{255, 196, 0, 255};
constexpr SDL_Color kButton{46, 134, 255, 255};
constexpr SDL_Color kButtonPressed{28, 96, 200, 255};
constexpr Color kInk{0.13f, 0.16f, 0.25f, 1};

const char* KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial ad";
    case AdKind::Rewarded: return "Rewarded video";
    case AdKind::RewardedInterstitial: return "Rewarded interstitial";
    case AdKind::AppOpen: return "App open ad";
    case AdKind::Banner: break;
  }
  return "Ad";
}
}  // namespace

// Returns early when nothing changed, so the key is not rebuilt on each frame. An empty key marks
// a label that was never set, which keeps a default block from passing for a match.
void AdOverlay::Label::Set(const std::string& text, int pixels, Color color, bool bold) {
  if (!key.empty() && block.text == text && block.fontSize == pixels && block.color == color && block.bold == bold)
    return;
  block.text = text;
  block.richText = false;
  block.fontSize = pixels;
  block.color = color;
  block.bold = bold;
  block.alignment = TextAnchor::MiddleCenter;
  key = "t" + block.Key();
}

// The smaller ratio wins, so the whole reference always fits and the spare room goes to the other
// axis: 1080x2400 gives min(1.5, 1.875) = 1.5 and a canvas of 720x1600. A screen without area
// falls back to scale 1, as the scale is a divisor here and in ToCanvas.
void AdOverlay::Fit(Vector2 screen) {
  float s = std::min(screen.x / kReference.x, screen.y / kReference.y);
  scale_ = s > 0 ? s : 1;
  size_ = screen / scale_;
}

// The origin is bottom-left, so a bottom banner starts at y = 0. For example, a 320x50 dp banner
// is 640x100 units, and centred on a 720-unit canvas its left edge is at 40.
UiRect AdOverlay::BannerRect(const Ad& banner) const {
  Vector2 s{banner.size.width * kUnitsPerDp, banner.size.height * kUnitsPerDp};
  float left = 0, centre = (size_.x - s.x) * 0.5f, right = size_.x - s.x;
  float bottom = 0, middle = (size_.y - s.y) * 0.5f, top = size_.y - s.y;
  Vector2 at;
  switch (banner.position) {
    case AdPosition::Top: at = {centre, top}; break;
    case AdPosition::Bottom: at = {centre, bottom}; break;
    case AdPosition::TopLeft: at = {left, top}; break;
    case AdPosition::TopRight: at = {right, top}; break;
    case AdPosition::BottomLeft: at = {left, bottom}; break;
    case AdPosition::BottomRight: at = {right, bottom}; break;
    case AdPosition::Center: at = {centre, middle}; break;
  }
  return {at, at + s};
}

UiRect AdOverlay::CardRect() const {
  Vector2 c = size_ * 0.5f;
  return {c - kCard * 0.5f, c + kCard * 0.5f};
}

// Placed from the card's lower edge, with 48 units left below the button. On a 720x1280 canvas the
// card spans y 260..1020, so the button spans y 308..412 and x 180..540.
UiRect AdOverlay::CloseRect() const {
  UiRect card = CardRect();
  Vector2 c{card.center().x, card.min.y + 48 + kClose.y * 0.5f};
  return {c - kClose * 0.5f, c + kClose * 0.5f};
}

// Clears the flag first so that an earlier press cannot count for this one. A full-screen ad takes
// the press even where there is nothing to tap and before it may be closed.
bool AdOverlay::Press(const AdNetwork* network, Vector2 screen) {
  closePressed_ = false;
  if (!network) return false;
  Vector2 p = ToCanvas(screen);
  if (network->showing()) {
    closePressed_ = network->closeAvailable() && CloseRect().Contains(p);
    return true;
  }
  for (const Ad* banner : network->visibleBanners())
    if (BannerRect(*banner).Contains(p)) return true;
  return false;
}

// Closing needs both the press and the release on the button. The network is asked again because
// the ad may have ended in between.
void AdOverlay::Release(AdNetwork* network, Vector2 screen) {
  bool wasOnClose = closePressed_;
  closePressed_ = false;
  if (wasOnClose && network && network->showing() && CloseRect().Contains(ToCanvas(screen))) network->CloseShowing();
}

// Returns true even while the ad cannot be closed yet, so the key does not act on whatever lies
// below.
bool AdOverlay::Back(AdNetwork* network) {
  if (!network || !network->showing()) return false;
  if (network->closeAvailable()) {
    closePressed_ = false;
    network->CloseShowing();
  }
  return true;
}

bool AdOverlay::ClosePoint(const AdNetwork* network, Vector2& screen) const {
  if (!network || !network->closeAvailable()) return false;
  screen = CloseRect().center() * scale_;
  return true;
}

void AdOverlay::DrawLabel(UiPainter& painter, Label& label, const std::string& text, float size, Color color,
                          bool bold, Vector2 centre) {
  // The font size is turned into whole screen pixels, at least 1: 44 units at scale 1.5 is 66. The
  // texture is then drawn with an identity map, because the scale is already in its size.
  label.Set(text, std::max(1, static_cast<int>(std::lround(size * scale_))), color, bold);
  int w = 0, h = 0;
  SDL_Texture* texture = painter.resources().Text(label.block, label.key, w, h);
  if (!texture) return;
  // Whole screen pixels keep the glyphs sharp.
  Vector2 topLeft{std::round(centre.x * scale_ - w * 0.5f), std::round(centre.y * scale_ + h * 0.5f)};
  painter.Quad(texture, Affine2{}, {{topLeft.x, topLeft.y - h}, {topLeft.x + w, topLeft.y}}, {{0, 0}, {1, 1}},
               {255, 255, 255, 255});
}

void AdOverlay::DrawDim(UiPainter& painter, const Affine2& world, const UiRect& cardArea, float radius) {
  // The screen is dimmed around the opaque card, not under it (the software renderer
  // blends pixel by pixel): the bands beside it and its rounded corners' squares.
  // Their edges sit on whole pixels so that no row is dimmed twice.
  auto snap = [&](float v) { return std::round(v * scale_) / scale_; };
  const UiRect card{{snap(cardArea.min.x), snap(cardArea.min.y)}, {snap(cardArea.max.x), snap(cardArea.max.y)}};
  radius = snap(radius);
  const UiRect screen{{0, 0}, size_};
  // With a 720x1280 canvas at scale 1 these are 720x260 bands below and above the card, 60x760
  // bands beside it, and four 36-unit corner squares. The squares reach under the card, so the
  // card has to be drawn afterwards.
  const UiRect parts[] = {
      {screen.min, {screen.max.x, card.min.y}},
      {{screen.min.x, card.max.y}, screen.max},
      {{screen.min.x, card.min.y}, {card.min.x, card.max.y}},
      {{card.max.x, card.min.y}, {screen.max.x, card.max.y}},
      {card.min, card.min + Vector2{radius, radius}},
      {{card.max.x - radius, card.min.y}, {card.max.x, card.min.y + radius}},
      {{card.min.x, card.max.y - radius}, {card.min.x + radius, card.max.y}},
      {card.max - Vector2{radius, radius}, card.max},
  };
  for (const UiRect& part : parts)
    if (part.max.x > part.min.x && part.max.y > part.min.y) painter.Quad(world, part, kDim);
}

void AdOverlay::Draw(UiPainter& painter, const AdNetwork& network) {
  Affine2 world = Affine2::Scale(scale_);
  for (const Ad* banner : network.visibleBanners()) {
    UiRect r = BannerRect(*banner);
    painter.Quad(world, r, kBannerEdge);
    // The face is inset by 2 units at top and bottom, which leaves the edge colour showing as two
    // thin lines.
    painter.Quad(world, {r.min + Vector2{0, 2}, r.max - Vector2{0, 2}}, kBannerColor);
    float h = r.size().y;
    float badge = std::min(56.0f, h * 0.6f);
    UiRect b{{r.min.x + 16, r.center().y - badge * 0.5f}, {r.min.x + 16 + badge * 1.3f, r.center().y + badge * 0.5f}};
    painter.RoundedRect(world, b, 8, kBadge);
    // One label serves all banners, so banners of unequal height make Set rebuild its block for
    // each of them.
    DrawLabel(painter, bannerBadge_, "Ad", badge * 0.5f, kInk, true, b.center());
    DrawLabel(painter, bannerText_, "Test banner", std::min(30.0f, h * 0.3f), kInk, false,
              {(b.max.x + r.max.x) * 0.5f, r.center().y});
  }
  const Ad* ad = network.showing();
  if (!ad) return;
  UiRect card = CardRect();
  DrawDim(painter, world, card, kCardRadius);
  // The shadow shows only below the opaque card: only its lowest stretch is drawn.
  constexpr float kShadowDrop = 8;
  painter.RoundedRect(world, {card.min + Vector2{0, -kShadowDrop}, {card.max.x, card.min.y + 2 * kCardRadius}},
                      kCardRadius, {0, 0, 0, 60});
  painter.RoundedRect(world, card, kCardRadius, kCardColor);
  UiRect band{{card.min.x, card.max.y - 150}, card.max};
  painter.RoundedRect(world, band, kCardRadius, kCardBand);
  // Squares off the band's two lower corners, since RoundedRect rounds all four: the strip's 40
  // units cover the 36-unit radius. The upper corners keep following the card's.
  painter.Quad(world, {{band.min.x, band.min.y}, {band.max.x, band.min.y + 40}}, kCardBand);
  DrawLabel(painter, kind_, KindName(ad->kind), 44, kInk, true, band.center());

  // Rounds up, so 4.2 seconds left shows 5 and 0 appears only at the end. The tiny subtraction
  // keeps rounding noise just above 5 from showing as 6.
  int seconds = static_cast<int>(std::ceil(network.showingRemaining() - 1e-9));
  if (seconds != countdownShown_) {
    countdownShown_ = seconds;
    countdownText_ = std::to_string(seconds);
  }
  Vector2 mid{card.center().x, card.center().y + 60};
  painter.RoundedRect(world, {mid - Vector2{110, 110}, mid + Vector2{110, 110}}, 110, {236, 242, 255, 255});
  DrawLabel(painter, countdown_, countdownText_, 120, {0.18f, 0.52f, 1, 1}, true, mid);
  DrawLabel(painter, caption_, seconds > 0 ? "seconds left" : "Ad finished", 34, kInk, false,
            {card.center().x, mid.y - 160});
  // The button is drawn under the same condition by which Press accepts it, so it cannot be seen
  // before it works.
  if (!network.closeAvailable()) return;
  UiRect close = CloseRect();
  painter.RoundedRect(world, close, close.size().y * 0.5f, closePressed_ ? kButtonPressed : kButton);
  DrawLabel(painter, close_, "Close", 40, {1, 1, 1, 1}, true, close.center());
}

}  // namespace dv
