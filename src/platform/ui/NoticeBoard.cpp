/*
 * Shows posted notices as a stack of cards from the top of the screen and removes one when it is
 * tapped. The texts in shown_ and the cards in cards_ run in parallel, index for index, and Post
 * and Dismiss change both together. They only mark the layout dirty; Layout does the measuring
 * when a hit test, CardOnScreen or DrawScreen next needs it. Rects are in canvas units with y up,
 * while text is measured and drawn in screen pixels.
 */
#include "platform/ui/NoticeBoard.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderResources.h"

namespace dv {

namespace {
constexpr Vector2 kReference{720, 1280};
constexpr float kMargin = 24;  // from the field's sides and top
constexpr float kGap = 14;     // between cards
constexpr float kRadius = 22;
constexpr float kAccentWidth = 8;
constexpr float kPadX = 20;  // from the accent
constexpr float kPadY = 22;
constexpr float kBadge = 46;
// Comes to 8 + 20 + 46 + 20 = 94 units from the card's left edge.
constexpr float kTextLeft = kAccentWidth + kPadX + kBadge + 20;
constexpr float kTextSize = 30;
constexpr float kHintSize = 22;
constexpr float kHintGap = 8;
constexpr SDL_Color kCardColor{30, 34, 46, 255};
constexpr SDL_Color kAccent{255, 184, 28, 255};
constexpr SDL_Color kShadow{0, 0, 0, 70};
constexpr Color kText{0.96f, 0.97f, 1, 1};
constexpr Color kHint{0.64f, 0.68f, 0.77f, 1};
constexpr Color kBadgeInk{0.12f, 0.13f, 0.17f, 1};

// At least 1, so a tiny screen never asks for a font or wrap width of 0.
int Pixels(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

void SetBlock(TextBlock& block, std::string& key, const std::string& text, int pixels, Color color, bool bold,
              int wrap) {
  block.text = text;
  block.richText = false;  // a notice may quote a path or a message with brackets in it
  block.fontSize = pixels;
  block.color = color;
  block.bold = bold;
  block.alignment = TextAnchor::UpperLeft;
  block.wrapWidth = wrap;
  key = "t" + block.Key();
}

// Lines break at spaces only: a word wider than the card (a long path, say) is cut into
// pieces that fit, each on a line of its own.
std::string BreakLongWords(const TextBlock& block) {
  // Measures on a copy, so the caller's block keeps its text and wrap width.
  TextBlock probe = block;
  probe.wrapWidth = 0;
  auto width = [&probe](const std::string& s) {
    probe.text = s;
    return LayoutText(probe).width;
  };
  const std::string& text = block.text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Without a further separator find_first_of gives npos, and the minimum turns that into the
    // end of the text.
    size_t end = std::min(text.find_first_of(" \n", i), text.size());
    std::string word = text.substr(i, end - i);
    if (width(word) <= block.wrapWidth) {
      out += word;
    } else {
      // A long word starts on a fresh line unless it is already at the start of one.
      if (!out.empty() && out.back() != '\n') out += '\n';
      std::string piece;
      for (size_t k = 0; k < word.size();) {
        size_t length = 1;  // one character, with its UTF-8 continuation bytes
        while (k + length < word.size() && (static_cast<unsigned char>(word[k + length]) & 0xC0) == 0x80) ++length;
        std::string longer = piece + word.substr(k, length);
        // The test for an empty piece lets a single character through even when it is wider than
        // the card, so no empty lines are made. If ten equally wide characters fit, a 25-character
        // word becomes 10, 10 and 5.
        if (!piece.empty() && width(longer) > block.wrapWidth) {
          out += piece + '\n';
          piece = word.substr(k, length);
        } else {
          piece = std::move(longer);
        }
        k += length;
      }
      out += piece;
    }
    // Puts the separator back as it was. Two spaces in a row give an empty word between them, so
    // both survive.
    if (end < text.size()) out += text[end];
    i = end + 1;
  }
  return out;
}

// Draws a text texture with its top-left corner (or its centre) at a point in screen pixels, y up.
void DrawText(UiPainter& painter, const TextBlock& block, const std::string& key, Vector2 point, bool centred) {
  int w = 0, h = 0;
  SDL_Texture* texture = painter.resources().Text(block, key, w, h);
  if (!texture) return;
  // Moves from the centre to the top-left corner: left by half the width and, with y up, upwards
  // by half the height.
  if (centred) point += Vector2{-w * 0.5f, h * 0.5f};
  // Whole screen pixels keep the glyphs sharp.
  Vector2 at{std::round(point.x), std::round(point.y)};
  painter.Quad(texture, Affine2{}, {{at.x, at.y - h}, {at.x + w, at.y}}, {{0, 0}, {1, 1}}, {255, 255, 255, 255});
}
}  // namespace

NoticeBoard::NoticeBoard(Engine& engine) : render_(engine.Extension<RenderSystem>()) {
  render_.AddScreenDrawer(this, kDrawOrder);
}

// The render system was given this pointer, so it must be taken back before the board goes. As
// render_ is a reference, that system has to outlive the board.
NoticeBoard::~NoticeBoard() { render_.RemoveScreenDrawer(this); }

void NoticeBoard::Post(const std::string& text) {
  // A text already on the board is neither added nor logged again. Texts are therefore unique,
  // which lets Press and Release identify a card by its text.
  if (std::find(shown_.begin(), shown_.end(), text) != shown_.end()) return;
  shown_.push_back(text);
  cards_.emplace_back();
  dirty_ = true;
  Log::Warning(text);
}

void NoticeBoard::Dismiss(size_t index) {
  if (index >= shown_.size()) return;
  shown_.erase(shown_.begin() + static_cast<long>(index));
  cards_.erase(cards_.begin() + static_cast<long>(index));
  dirty_ = true;
}

// Does the work only after a change of notices or of screen size, so it is cheap to call before
// each use of the rects.
void NoticeBoard::Layout() {
  Vector2 screen = render_.screenSize();
  float s = std::min(screen.x / kReference.x, screen.y / kReference.y);
  s = s > 0 ? s : 1;
  if (s != scale_ || screen / s != size_) {
    scale_ = s;
    size_ = screen / s;
    dirty_ = true;
  }
  if (!dirty_) return;
  dirty_ = false;
  // On a 720-unit canvas this is 720 - 48 - 94 - 20 = 558 units.
  float textWidth = size_.x - 2 * kMargin - kTextLeft - kPadX;
  SetBlock(hint_, hintKey_, "Tap to dismiss", Pixels(kHintSize, scale_), kHint, false, 0);
  SetBlock(mark_, markKey_, "!", Pixels(kBadge * 0.7f, scale_), kBadgeInk, true, 0);
  // LayoutText measures in pixels, and dividing by the scale brings the height back to canvas
  // units.
  float hintHeight = static_cast<float>(LayoutText(hint_).height) / scale_;
  float top = size_.y - kMargin;
  for (size_t i = 0; i < cards_.size(); ++i) {
    Card& card = cards_[i];
    // Starts again from the notice's own text, since the block may still hold pieces broken for an
    // earlier width.
    SetBlock(card.block, card.key, shown_[i], Pixels(kTextSize, scale_), kText, false, Pixels(textWidth, scale_));
    TextLayout laid = LayoutText(card.block);
    // Still too wide after wrapping means a single word does not fit. The key has to be rebuilt
    // with the new text, as it is what the texture is looked up by.
    if (laid.width > card.block.wrapWidth) {
      card.block.text = BreakLongWords(card.block);
      card.key = "t" + card.block.Key();
      laid = LayoutText(card.block);
    }
    card.textHeight = static_cast<float>(laid.height) / scale_;
    // The badge sets the least height. With text 36 and hint 26 units high, this is max(46, 36 + 8
    // + 26) + 44 = 114.
    float height = std::max(kBadge, card.textHeight + kHintGap + hintHeight) + 2 * kPadY;
    card.rect = {{kMargin, top - height}, {size_.x - kMargin, top}};
    top -= height + kGap;
  }
}

int NoticeBoard::CardAt(Vector2 screen) {
  // A notice may have come or gone since the last draw, so the rects are brought up to date first.
  Layout();
  Vector2 p = screen / scale_;
  for (size_t i = 0; i < cards_.size(); ++i)
    if (cards_[i].rect.Contains(p)) return static_cast<int>(i);
  return -1;
}

bool NoticeBoard::Press(Vector2 screen) {
  int at = shown_.empty() ? -1 : CardAt(screen);
  // Remembers the text and not the index, because indices shift when a card above is dismissed
  // before the release.
  pressed_ = at < 0 ? std::string() : shown_[static_cast<size_t>(at)];
  return at >= 0;
}

void NoticeBoard::Release(Vector2 screen) {
  // Dismisses only if the release lands on the card that was pressed; sliding off or onto another
  // card cancels the tap.
  int at = CardAt(screen);
  if (at >= 0 && !pressed_.empty() && shown_[static_cast<size_t>(at)] == pressed_) Dismiss(static_cast<size_t>(at));
  pressed_.clear();
}

UiRect NoticeBoard::CardOnScreen(size_t index) {
  Layout();
  if (index >= cards_.size()) return {};
  return {cards_[index].rect.min * scale_, cards_[index].rect.max * scale_};
}

bool NoticeBoard::ClickPoint(Vector2& screen) {
  if (shown_.empty()) return false;
  // Index 0 is the oldest notice, which lies at the top of the stack.
  screen = CardOnScreen(0).center();
  return true;
}

void NoticeBoard::DrawScreen(DrawContext& context) {
  if (shown_.empty()) return;
  Layout();
  painter_.Begin(context);
  Affine2 world = Affine2::Scale(scale_);
  for (const Card& card : cards_) {
    const UiRect& r = card.rect;
    if (r.max.y < 0) break;  // the rest are below the field
    // The shadow shows only below the opaque card: only its lowest stretch is drawn.
    painter_.RoundedRect(world, {r.min + Vector2{0, -7}, {r.max.x, r.min.y + 2 * kRadius}}, kRadius, kShadow);
    // The accent is the card's left edge, showing past the dark face laid over it.
    painter_.RoundedRect(world, r, kRadius, kAccent);
    painter_.RoundedRect(world, {r.min + Vector2{kAccentWidth, 0}, r.max}, kRadius, kCardColor);
    // The warning badge sits beside the first line.
    Vector2 badge{r.min.x + kAccentWidth + kPadX + kBadge * 0.5f, r.max.y - kPadY - kBadge * 0.5f + 4};
    painter_.RoundedRect(world, {badge - Vector2{kBadge, kBadge} * 0.5f, badge + Vector2{kBadge, kBadge} * 0.5f},
                         kBadge * 0.5f, kAccent);
    DrawText(painter_, mark_, markKey_, badge * scale_, true);
    Vector2 text{r.min.x + kTextLeft, r.max.y - kPadY};
    DrawText(painter_, card.block, card.key, text * scale_, false);
    // With y up, the hint goes below the text by subtracting the text's measured height and the
    // gap.
    DrawText(painter_, hint_, hintKey_, Vector2{text.x, text.y - card.textHeight - kHintGap} * scale_, false);
  }
  painter_.End();
}

}  // namespace dv
