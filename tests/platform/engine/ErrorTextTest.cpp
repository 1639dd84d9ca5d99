/*
 * Checks that text from outside is escaped and shortened for error messages, by comparing the
 * results with exact bytes.
 */
#include <gtest/gtest.h>

#include "platform/engine/ErrorText.h"

namespace dv {
namespace {

TEST(ErrorTextTest, OutsideTextBecomesOneShortLineWithWholeCharacters) {
  struct Case {
    std::string got, want;
  };
  const std::string e = "\xC3\xA9";  // é, two bytes
  // Limits count bytes: OneLine at 30 keeps 20 from the start and 10 from the end, not counting
  // the ellipsis, and does not split an escape.
  const std::vector<Case> cases = {
      {Quote("pin"), "\"pin\""},
      {Quote("a\nb\tc\x01"), "\"a\\nb\\tc\\x01\""},
      {Quote(std::string(100, 'k'), 4), "\"kkkk\xE2\x80\xA6\""},
      {Quote("k" + e + e, 2), "\"k\xE2\x80\xA6\""},  // the cut falls inside the first é
      {OneLine("file.json: name: bad\r\nvalue"), "file.json: name: bad\\r\\nvalue"},
      {OneLine("head" + std::string(1000, '-') + "tail", 30), "head----------------\xE2\x80\xA6------tail"},
      {OneLine(std::string(100, '\n'), 10), "\\n\\n\\n\xE2\x80\xA6\\n\\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace dv
