/*
 * Checks the text helpers: FormatText fills numbered holes from a list, and TextOf and
 * ShortestText must write a number the same way.
 */
#include <gtest/gtest.h>

#include "platform/engine/TextFormat.h"

TEST(TextFormatTest, HolesAreFilledByPositionAndWhatCannotBeFilledStaysAsWritten) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    const char* out;
  };
  // Doubled braces give a literal one; a hole with no argument, no number or no end is copied as
  // it is.
  const Case cases[] = {
      {"{0} (currency: {1}, value: {2}", {"Banner ad", "USD", "5"}, "Banner ad (currency: USD, value: 5"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"{2} missing", {"a"}, "{2} missing"},
      {"{x} {} {", {"a"}, "{x} {} {"},
      {"no holes", {}, "no holes"},
  };
  for (const Case& c : cases) EXPECT_EQ(dv::FormatText(c.format, c.args), c.out) << c.format;
  EXPECT_EQ(dv::TextOf(0.1f), "0.1");
  EXPECT_EQ(dv::TextOf(12), "12");
}

// The browser build writes floats through ShortestText: the same text as here.
TEST(TextFormatTest, TheBrowsersFloatTextIsTheShortestRoundTripForm) {
  // The flag marks a float: 0.1f taken as a double would need far more digits than 0.1.
  for (float f : {0.1f, 0.25f, 1.0f, 12.5f, 3.14159f, 0.0001f, 123456.0f, 1e-5f, 1e20f, -2.5f, 0.0f})
    EXPECT_EQ(dv::ShortestText(f, true), dv::TextOf(f)) << f;
  for (double d : {0.1, 1.0 / 3.0, 42.0, 1e-7, 6.02e23})
    EXPECT_EQ(dv::ShortestText(d, false), dv::TextOf(d)) << d;
}
