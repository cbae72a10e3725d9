/*
 * Pins down the string helpers with tables of inputs and expected results. Helpers that take text
 * out of a string change their argument, so their cases also state what must be left in it.
 */
#include "core/util/TextHelpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
using namespace std::string_literals;

TEST(GetLineFromBuffer, MovesTheFirstLineOut) {
  struct Case {
    std::string buffer;
    std::string line;
    bool result;
    std::string rest;
  };
  // A result of false goes with an empty line, not with the end of the buffer: "\nxy" gives false
  // and still leaves "xy". "\r\n" counts as one line end, but "ab\n\ncd" keeps its second "\n".
  const Case cases[] = {
      {"ab\r\ncd", "ab", true, "cd"}, {"\nxy", "", false, "xy"},   {"ab\rcd", "ab", true, "cd"},
      {"ab\n\ncd", "ab", true, "\ncd"}, {"last", "last", true, ""}, {"", "", false, ""},
      {"\r\n", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string buffer = c.buffer;
    // The old content shows that the line is overwritten even when the result is false.
    std::string line = "stale";
    EXPECT_EQ(GetLineFromBuffer(buffer, line), c.result) << c.buffer;
    EXPECT_EQ(line, c.line) << c.buffer;
    EXPECT_EQ(buffer, c.rest) << c.buffer;
  }
}

TEST(TakeValueFromLine, ReadsTheFirstToken) {
  struct Case {
    std::string line;
    bool result;
    double value;
    std::string rest;
  };
  // A result of true does not promise a number: "abc def" gives 0 and loses "abc". When the result
  // is false, both the line and the value stay untouched, hence -1.0.
  const Case cases[] = {
      {"  1.5 2.5", true, 1.5, " 2.5"},
      {"12", false, -1.0, "12"},
      {"   12", false, -1.0, "12"},
      {"123", true, 123.0, "3"},
      {"1.5\t2", true, 1.5, "\t2"},
      {"-4e2\xb5V", true, -400.0, "\xb5V"},
      {"abc def", true, 0.0, " def"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    double value = -1.0;
    EXPECT_EQ(TakeValueFromLine(line, &value), c.result) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(SkipBlankLines, StopsAtTheFirstLineWithText) {
  // From index 0 the search passes two blank lines and stops at "x". From 3 it finds only blanks,
  // "\r" among them, and ends at the count, 5.
  const std::string lines[] = {"", " \t", "x", "  ", "\r"};
  int index = 0;
  EXPECT_TRUE(SkipBlankLines(&index, 5, lines));
  EXPECT_EQ(index, 2);
  index = 3;
  EXPECT_FALSE(SkipBlankLines(&index, 5, lines));
  EXPECT_EQ(index, 5);
}

TEST(CharacterClasses, AreExactlyOneCharacter) {
  struct Case {
    std::string s;
    bool digit;
    bool numberChar;
  };
  const Case cases[] = {
      {"0", true, true},   {"9", true, true},    {".", false, true}, {"+", false, true},
      {"-", false, true},  {"e", false, true},   {"E", false, true}, {"12", false, false},
      {"", false, false},  {"x", false, false},  {" ", false, false}, {"1 ", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDigitString(c.s), c.digit) << '"' << c.s << '"';
    EXPECT_EQ(IsNumberCharString(c.s), c.numberChar) << '"' << c.s << '"';
  }
}

TEST(ExtractIntegers, TakesEveryRunOfDigits) {
  // A minus sign is not part of a run, so "-3" yields 3. A run too large for int is capped at
  // INT_MAX.
  EXPECT_EQ(ExtractIntegers("0 12,-3 x4"), (std::vector<int>{0, 12, 3, 4}));
  EXPECT_EQ(ExtractIntegers("abc"), std::vector<int>{});
  EXPECT_EQ(ExtractIntegers("s007t99999999999"), (std::vector<int>{7, INT_MAX}));
}

TEST(AppendValue, SeparatesValuesByTabs) {
  std::string out;
  // The flag is cleared by the first call, and from then on a tab goes before each value.
  int first = 1;
  AppendValue(&first, 1.5, &out);
  EXPECT_EQ(first, 0);
  AppendValue(&first, 2.0, &out);
  AppendValue(&first, 1.0 / 3.0, &out);
  EXPECT_EQ(out, "1.5 \t2. \t0.333333 ");
}

TEST(IntToString, WritesDecimal) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-45), "-45");
  // INT_MIN has no positive counterpart in int, so negating it before the conversion would
  // overflow.
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
}
}  // namespace
