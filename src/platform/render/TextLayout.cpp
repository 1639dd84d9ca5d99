/*
 * Turns a block of text into measured, positioned pieces and then into pixels. LayoutText cuts the
 * text into words, fills lines with them and aligns the lines; RenderText draws the resulting
 * pieces onto one surface. Both fetch their fonts from a cache shared by the whole process, which
 * takes no lock, so calls must not overlap between threads. The layout given to RenderText has to
 * come from the same block: positions are read from the layout, but font size and band from the
 * block.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/engine/Log.h"
#include "platform/render/SdlLibraries.h"

namespace dv {

namespace {

constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 512;

std::string FontFolder() {
  if (const char* env = std::getenv("DROVANEL_FONT_DIR"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu";
}

// Out-of-range channels are clamped first, then rounded: 0.5 gives 128, 1.2 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int Measure(TTF_Font* font, const std::string& s) {
  if (s.empty() || !font) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

struct Word {
  std::string text;  // with its trailing spaces
  Color color;
  bool bold;
  // Ends the line after this word; the text may then be empty, which is how a blank line is
  // carried.
  bool newlineAfter = false;
};

}  // namespace

namespace {
// Open fonts live until the process exits, and are closed then.
struct OpenFonts {
  std::map<std::pair<bool, int>, TTF_Font*> byStyle;
  ~OpenFonts() {
    for (auto& [key, font] : byStyle)
      if (font) TTF_CloseFont(font);
    // Fonts must be closed before the library shuts down, hence the loop first.
    if (TTF_WasInit()) TTF_Quit();
  }
};
}  // namespace

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
  static OpenFonts open;
  static std::set<bool> reported;
  auto& fonts = open.byStyle;
  // Clamped before the key is made, so sizes 2 and 3 both share the entry for 4.
  pixelSize = std::clamp(pixelSize, kMinFontSize, kMaxFontSize);
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  std::string error;
  TTF_Font* font = nullptr;
  std::string file = FontFolder() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  if (SdlLibraries::EnsureText(error)) {
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) error = "font " + file + " cannot be opened: " + TTF_GetError();
  }
  // Reported once per weight, not per size: a missing bold font gives one message however many
  // sizes are asked for.
  if (!font && reported.insert(bold).second) Log::Error(error + " (text is not drawn)");
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failure is stored as null too, so later calls return at once and the file is not tried
  // again.
  fonts[key] = font;
  return font;
}

// The text goes last because it may itself contain '|'. Alpha is left out, so a fading block keeps
// its key.
std::string TextBlock::Key() const {
  char head[160];
  std::snprintf(head, sizeof head, "%d|%d|%d|%02x%02x%02x|%d|%d|%.3f|%d+%d|", richText ? 1 : 0, fontSize,
                bold ? 1 : 0, Byte(color.r), Byte(color.g), Byte(color.b), static_cast<int>(alignment), wrapWidth,
                lineSpacing, bandTop, bandHeight);
  return head + text;
}

TextLayout LayoutText(const TextBlock& block) {
  TextLayout layout;
  int size = std::clamp(block.fontSize, kMinFontSize, kMaxFontSize);
  TTF_Font* regular = FontLibrary::Get(false, size);
  TTF_Font* boldFont = FontLibrary::Get(true, size);
  if (!regular) return layout;
  if (!boldFont) boldFont = regular;

  std::vector<TextRun> runs;
  if (block.richText) {
    runs = ParseRichText(block.text);
  } else {
    TextRun plain;
    plain.text = block.text;
    runs.push_back(std::move(plain));
  }
  // Words keep their trailing spaces, so that pieces join back exactly.
  std::vector<Word> words;
  for (const TextRun& run : runs) {
    // A tag's colour keeps its own alpha; the block's colour is made opaque here.
    Color c = run.hasColor ? run.color : Color{block.color.r, block.color.g, block.color.b, 1};
    bool bold = run.bold || block.bold;
    std::string current;
    bool inSpaces = false;
    // An empty word is kept only for a newline: "a\n\nb" gives "a", an empty word and "b", hence
    // three lines.
    auto push = [&](bool newline) {
      if (!current.empty() || newline) words.push_back({current, c, bold, newline});
      current.clear();
      inSpaces = false;
    };
    // Going byte by byte is fine for UTF-8: no byte of a multi-byte character equals a space or
    // line break.
    for (char ch : run.text) {
      if (ch == '\n') {
        push(true);
        continue;
      }
      if (ch == '\r') continue;
      if (ch != ' ' && inSpaces) push(false);
      if (ch == ' ') inSpaces = true;
      current += ch;
    }
    push(false);
  }

  // At least one pixel, so a zero or negative spacing cannot stack lines upwards.
  int lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(regular) * block.lineSpacing)));
  int fontHeight = TTF_FontHeight(regular);
  struct Line {
    std::vector<TextLayout::Piece> pieces;
    int width = 0;
  };
  std::vector<Line> lines(1);
  auto trimmedWidth = [&](const Line& l) {
    // Trailing spaces do not count towards a line's width.
    if (l.pieces.empty()) return 0;
    const auto& last = l.pieces.back();
    std::string t = last.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    TTF_Font* f = last.bold ? boldFont : regular;
    return last.x + Measure(f, t);
  };
  for (const Word& w : words) {
    TTF_Font* f = w.bold ? boldFont : regular;
    Line& line = lines.back();
    if (!w.text.empty()) {
      std::string bare = w.text;
      while (!bare.empty() && bare.back() == ' ') bare.pop_back();
      int wordWidth = Measure(f, bare);
      // With wrapWidth 100 and 70 used, a word of 30 stays and one of 40 moves down. The first
      // word of a line is never moved, so an overlong one sticks out instead of looping.
      if (block.wrapWidth > 0 && !line.pieces.empty() && line.width + wordWidth > block.wrapWidth) {
        lines.push_back({});
      }
      // Fetched again, since push_back may have moved the lines and left `line` dangling.
      Line& target = lines.back();
      auto& pieces = target.pieces;
      if (!pieces.empty() && pieces.back().bold == w.bold && pieces.back().color == w.color) {
        pieces.back().text += w.text;
        // The joined text is measured whole, because kerning can make it differ from the sum of
        // its parts.
        pieces.back().width = Measure(f, pieces.back().text);
      } else {
        TextLayout::Piece p{w.text, w.color, w.bold, target.width, 0, Measure(f, w.text)};
        pieces.push_back(std::move(p));
      }
      target.width = pieces.back().x + pieces.back().width;
    }
    if (w.newlineAfter) lines.push_back({});
  }

  int maxWidth = 0;
  std::vector<int> widths;
  for (const Line& l : lines) {
    widths.push_back(trimmedWidth(l));
    maxWidth = std::max(maxWidth, widths.back());
  }
  // An overlong word widens the box: wrapWidth 200 with a 260 line gives 260.
  layout.width = block.wrapWidth > 0 ? std::max(block.wrapWidth, maxWidth) : maxWidth;
  layout.height = lines.empty() ? 0 : lineSkip * static_cast<int>(lines.size() - 1) + fontHeight;
  int h = HorizontalOf(block.alignment);
  for (size_t i = 0; i < lines.size(); ++i) {
    // In a box of 200, a line of 120 shifts by 0, 40 or 80.
    int offset = h == 0 ? 0 : h == 1 ? (layout.width - widths[i]) / 2 : layout.width - widths[i];
    for (auto& p : lines[i].pieces) {
      p.x += offset;
      p.y = static_cast<int>(i) * lineSkip;
      layout.pieces.push_back(std::move(p));
    }
  }
  return layout;
}

// The caller owns the returned surface and frees it.
SDL_Surface* RenderText(const TextBlock& block, const TextLayout& layout) {
  if (layout.width <= 0 || layout.height <= 0 || layout.pieces.empty()) return nullptr;
  int size = std::clamp(block.fontSize, kMinFontSize, kMaxFontSize);
  TTF_Font* regular = FontLibrary::Get(false, size);
  TTF_Font* boldFont = FontLibrary::Get(true, size);
  if (!regular) return nullptr;
  if (!boldFont) boldFont = regular;
  // The band is cut to the layout: height 100, bandTop 80 and bandHeight 50 leave rows 80 to 99.
  int top = block.bandHeight > 0 ? std::clamp(block.bandTop, 0, layout.height - 1) : 0;
  int height = block.bandHeight > 0 ? std::min(block.bandHeight, layout.height - top) : layout.height;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  int lineHeight = TTF_FontLineSkip(regular);
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  for (const auto& p : layout.pieces) {
    // Pieces wholly outside the band are skipped; one that straddles its edge is clipped by the
    // blit.
    if (p.y + lineHeight <= top || p.y >= top + height) continue;
    std::string t = p.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty()) continue;
    SDL_Color c{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)};
    SDL_Surface* s = TTF_RenderUTF8_Blended(p.bold ? boldFont : regular, t.c_str(), c);
    if (!s) continue;
    // Pieces do not overlap: copying keeps the glyphs' own alpha.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect dst{p.x, p.y - top, s->w, s->h};
    SDL_BlitSurface(s, nullptr, out, &dst);
    SDL_FreeSurface(s);
  }
  return out;
}

}  // namespace dv
