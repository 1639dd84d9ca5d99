/*
 * Turns text with colour and bold tags into runs of one style each. ParseRichText gathers
 * characters in a pending string and keeps the open tags on a stack; before a tag changes the
 * stack, the pending text becomes a run in the style the stack gives. Tags it cannot use go back
 * into the pending text. StripRichText joins the runs, so both agree on what counts as a tag.
 */
#include "platform/render/RichText.h"

#include <cctype>
#include <cstdio>

namespace dv {

namespace {

struct NamedColor {
  const char* name;
  unsigned rgb;
};
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffff},  {"black", 0x000000}, {"blue", 0x0000ff},    {"brown", 0xa52a2a},   {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000}, {"grey", 0x808080}, {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000}, {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000},   {"silver", 0xc0c0c0},
    {"teal", 0x008080},  {"white", 0xffffff}, {"yellow", 0xffff00},
};

// There is no overflow check: the caller passes at most eight digits, which fill 32 bits. On
// failure, value holds the digits read so far.
bool Hex(std::string_view s, unsigned& value) {
  value = 0;
  for (char c : s) {
    // The cast matters: isdigit is undefined for negative values, which bytes above 127 have where
    // char is signed.
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                        : -1;
    if (d < 0) return false;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

struct Open {
  enum Kind { Bold, Colour } kind;
  Color color;
};

}  // namespace

bool ParseColorName(std::string_view v, Color& color) {
  if (!v.empty() && v[0] == '#') {
    unsigned x = 0;
    if ((v.size() != 7 && v.size() != 9) || !Hex(v.substr(1), x)) return false;
    // Six digits get an opaque alpha appended, so both forms unpack alike: #ffa500 becomes
    // 0xffa500ff, that is 1, 0.647, 0, 1.
    if (v.size() == 7) x = (x << 8) | 0xff;
    color = {((x >> 24) & 0xff) / 255.0f, ((x >> 16) & 0xff) / 255.0f, ((x >> 8) & 0xff) / 255.0f, (x & 0xff) / 255.0f};
    return true;
  }
  for (const auto& n : kNamed)
    if (EqualsNoCase(v, n.name)) {
      color = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
      return true;
    }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, std::vector<std::string>* problems) {
  std::vector<TextRun> runs;
  std::vector<Open> stack;
  std::string pending;

  auto style = [&] {
    TextRun r;
    // Goes from the outermost tag to the innermost, so the inner colour wins: in
    // <color=red>a<color=blue>b the b is blue.
    for (const Open& o : stack) {
      if (o.kind == Open::Bold) r.bold = true;
      if (o.kind == Open::Colour) {
        r.hasColor = true;
        r.color = o.color;
      }
    }
    return r;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r = style();
    // Text in the same style as the last run joins it: a<b></b>b gives the single run "ab".
    if (!runs.empty() && runs.back().bold == r.bold && runs.back().hasColor == r.hasColor &&
        (!r.hasColor || runs.back().color == r.color)) {
      runs.back().text += pending;
    } else {
      r.text = std::move(pending);
      runs.push_back(std::move(r));
    }
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    pending.clear();
  };
  auto problem = [&](std::string what) {
    if (problems) problems->push_back(std::move(what));
  };
  auto closeInnermost = [&](Open::Kind kind) {
    // Searches below the top too, so tags may overlap: after <b><color=red></b> the bold is gone
    // and the red stays.
    for (size_t i = stack.size(); i-- > 0;)
      if (stack[i].kind == kind) {
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      pending += text[i++];
      continue;
    }
    size_t end = text.find('>', i + 1);
    size_t nextOpen = text.find('<', i + 1);
    // Another '<' before the next '>' means this one starts no tag. In "1 < 2 <b>x</b>" the first
    // '<' is kept as text without a problem report, and <b> is still read.
    if (end == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < end)) {
      if (end == std::string_view::npos) problem("'<' without '>' at " + std::to_string(i));
      pending += text[i++];
      continue;
    }
    std::string_view tag = text.substr(i + 1, end - i - 1);
    std::string_view whole = text.substr(i, end - i + 1);
    bool understood = true;
    // Tags must match exactly, in lower case and without spaces; only colour names ignore case.
    if (tag == "b") {
      flush();
      stack.push_back({Open::Bold, {}});
    } else if (tag == "/b") {
      flush();
      if (!closeInnermost(Open::Bold)) {
        understood = false;
        problem("</b> closes nothing");
      }
    } else if (tag == "/color") {
      flush();
      if (!closeInnermost(Open::Colour)) {
        understood = false;
        problem("</color> closes nothing");
      }
    } else if (tag.substr(0, 6) == "color=") {
      std::string_view value = tag.substr(6);
      // The length test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      Color c;
      if (ParseColorName(value, c)) {
        flush();
        stack.push_back({Open::Colour, c});
      } else {
        understood = false;
        problem("unknown colour \"" + std::string(value) + "\" in " + std::string(whole));
      }
    } else {
      understood = false;
      problem("unknown tag " + std::string(whole));
    }
    // For a closing tag that closed nothing, the text was already flushed, but the style is
    // unchanged, so the next flush joins the tag to the same run.
    if (!understood) pending += whole;
    i = end + 1;
  }
  // Tags still open need no closing, since the style is read from the stack.
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // Tags that were not understood stay: "<b>5</b> <x>" becomes "5 <x>".
  for (const TextRun& r : ParseRichText(text)) out += r.text;
  return out;
}

}  // namespace dv
