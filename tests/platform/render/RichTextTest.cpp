/*
 * Checks how text with colour and bold tags is split into runs of one style, how tags are stripped
 * and how colour names are read. A table pairs each input with its expected runs and number of
 * problems. The rule behind it is that a tag the parser can't use stays in the text, so nothing
 * the writer typed is lost.
 */
#include <gtest/gtest.h>

#include "platform/render/RichText.h"

namespace dv {

// Failures print runs readably (found next to TextRun).
static void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\"" << (r.bold ? " bold" : "");
  // The colour is printed only when the run has one of its own; otherwise its value means nothing.
  if (r.hasColor) *os << " rgba(" << r.color.r << "," << r.color.g << "," << r.color.b << "," << r.color.a << ")";
  *os << "}";
}

namespace {

// Neither colour nor bold is set, so these fields keep their defaults. The two helpers below fill
// the fields in order: text, whether it has a colour, the colour, bold.
TextRun Plain(std::string t) {
  TextRun r;
  r.text = std::move(t);
  return r;
}
TextRun Bold(std::string t) { return {std::move(t), false, {}, true}; }
TextRun Coloured(std::string t, Color c, bool bold = false) { return {std::move(t), true, c, bold}; }

constexpr Color kGold{0xFF / 255.0f, 0xBC / 255.0f, 0x01 / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kOrange{1, 0xA5 / 255.0f, 0, 1};

// The number of problems counts tags left as text: "<i>x</i> y" gives 2, as the opening and the
// closing tag are each reported.
struct Case {
  const char* name;
  std::string text;
  std::vector<TextRun> runs;
  size_t problems;
};

TEST(RichText, ParsesTheTableOfCases) {
  // Some rules to keep: a tag left open is no problem and runs to the end. A closing tag ends its
  // own kind even when crossed, so in "<b><color=red>x</b>y</color>z" the y loses bold but stays
  // red. Neighbouring text of one style is a single run, tags left as text included.
  const std::vector<Case> cases = {
      {"plain", "SAVE HER", {Plain("SAVE HER")}, 0},
      {"quest line", "<color=#FFBC01> LEVEL 05</color> SAVE HER", {Coloured(" LEVEL 05", kGold), Plain(" SAVE HER")}, 0},
      {"nested", "<b>a<color=red>b</color>c</b>d", {Bold("a"), Coloured("b", kRed, true), Bold("c"), Plain("d")}, 0},
      {"named colour", "<color=orange>hot</color>", {Coloured("hot", kOrange)}, 0},
      {"quoted value", "<color=\"red\">x</color>", {Coloured("x", kRed)}, 0},
      {"colour with alpha", "<color=#FF000080>x</color>", {Coloured("x", {1, 0, 0, 128 / 255.0f})}, 0},
      {"unknown tag", "<i>x</i> y", {Plain("<i>x</i> y")}, 2},
      {"unclosed tag runs to the end", "a<b>bold", {Plain("a"), Bold("bold")}, 0},
      {"unknown colour is text", "<color=blurple>x</color>", {Plain("<color=blurple>x</color>")}, 2},
      {"malformed hex is text", "<color=#12>x", {Plain("<color=#12>x")}, 1},
      {"close with nothing open", "a</b>c", {Plain("a</b>c")}, 1},
      {"less-than without tag", "1 < 2", {Plain("1 < 2")}, 1},
      {"less-than before a tag", "a<<b>c</b>", {Plain("a<"), Bold("c")}, 0},
      {"empty tag", "<>x", {Plain("<>x")}, 1},
      {"crossed closing", "<b><color=red>x</b>y</color>z", {Coloured("x", kRed, true), Coloured("y", kRed), Plain("z")}, 0},
      {"empty input", "", {}, 0},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so the counts don't add up across the table.
    std::vector<std::string> problems;
    std::vector<TextRun> runs = ParseRichText(c.text, &problems);
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_EQ(problems.size(), c.problems) << c.name;
  }
}

TEST(RichText, StripsOnlyUnderstoodTags) {
  // The space before LEVEL belongs to the text and stays.
  EXPECT_EQ(StripRichText("<color=#FFBC01> LEVEL 05</color> SAVE HER"), " LEVEL 05 SAVE HER");
  EXPECT_EQ(StripRichText("<i>x</i>"), "<i>x</i>");
}

TEST(RichText, NamesColours) {
  Color c;
  // Names ignore case, and hex without an alpha part is opaque.
  EXPECT_TRUE(ParseColorName("Red", c));
  EXPECT_EQ(c, kRed);
  EXPECT_TRUE(ParseColorName("#00ff00", c));
  EXPECT_EQ(c, (Color{0, 1, 0, 1}));
  // The whole name must match; beginning with "red" is not enough.
  EXPECT_FALSE(ParseColorName("reddish", c));
  EXPECT_FALSE(ParseColorName("#GG0000", c));
  EXPECT_FALSE(ParseColorName("", c));
}

}  // namespace
}  // namespace dv
