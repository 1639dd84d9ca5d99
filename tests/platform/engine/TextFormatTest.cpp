#include <gtest/gtest.h>

#include "platform/engine/TextFormat.h"

TEST(TextFormatTest, HolesAreFilledByPositionAndWhatCannotBeFilledStaysAsWritten) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    const char* out;
  };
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
