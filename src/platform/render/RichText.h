#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Vector.h"

namespace dv {

// A stretch of text in one style.
struct TextRun {
  std::string text;
  bool hasColor = false;  // false: the label's own colour
  Color color;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (a named colour such as orange or red; the value may be quoted),
// </color>, <b> and </b>. Tags nest; a closing tag closes the innermost open tag
// of its kind. A tag left open runs to the end of the text. Anything else that
// looks like a tag (an unknown tag, an unknown colour, a closing tag with nothing
// to close, a '<' without '>') is shown as plain text, and when `problems` is
// given each such tag is described there.
std::vector<TextRun> ParseRichText(std::string_view text, std::vector<std::string>* problems = nullptr);
// The text without any tag that ParseRichText understands.
std::string StripRichText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA" or a named colour (aqua, black, blue, brown, cyan,
// darkblue, fuchsia, green, grey, gray, lightblue, lime, magenta, maroon, navy,
// olive, orange, purple, red, silver, teal, white, yellow); false when unknown.
bool ParseColorName(std::string_view value, Color& color);

}  // namespace dv
