/*
 * Writes short byte strings to temporary files and reads them back through CFile by line or by
 * number. Each case lists its calls in order, since a call continues where the previous one
 * stopped.
 */
#include "core/util/TextLines.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/util/TempFile.h"

namespace {
using namespace std::string_literals;

struct Line {
  std::string text;
  bool result;
};

TEST(ReadLineFromFile, EndsLinesAtEveryLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<Line> lines;
  };
  // False does not always mean the end of the file: an empty line ended by a lone "\r" gives it
  // too, so "\r\rz" returns false twice before "z".
  const Case cases[] = {
      {"ab\r\ncd", {{"ab", true}, {"cd", true}, {"", false}}},
      {"ab\rcd", {{"ab", true}, {"cd", true}}},
      {"ab\ncd\n", {{"ab", true}, {"cd", true}, {"", false}}},
      {"\r\n\nx", {{"", true}, {"", true}, {"x", true}}},
      {"ab\r", {{"ab", true}, {"", false}}},
      {"\r", {{"", false}}},
      {"\r\rz", {{"", false}, {"", false}, {"z", true}}},
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    CFile f;
    ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
    for (const Line& expected : c.lines) {
      std::string line = "stale";
      EXPECT_EQ(ReadLineFromFile(&f, line, 0), expected.result) << c.bytes;
      EXPECT_EQ(line, expected.text) << c.bytes;
    }
  }
}

TEST(ReadValueFromTextFile, JoinsContinuationLines) {
  struct Case {
    std::string bytes;
    std::vector<double> values;
  };
  // A line starting with spaces and a digit continues the number above it: "2.5" and " 7" make
  // 2.57. A sign after the space, or no space, starts a new value.
  const Case cases[] = {
      {"2.5\r\n 7\r\n", {2.57}},
      {"2.5\r\n -7\r\n", {2.5, -7.0}},
      {"2.5\r\n7\r\n", {2.5, 7.0}},
      {"4", {4.0}},
      {"\r\n3\r\n", {0.0, 3.0}},
      {"1.\r\n 25\r\n 0\r\n", {1.25, 0.0}},
      {"-1e\r\n  3", {-1000.0}},
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    CFile f;
    ASSERT_TRUE(f.Open(file.Path(), CFile::modeRead));
    for (double expected : c.values) {
      double value = -99;
      EXPECT_TRUE(ReadValueFromTextFile(&value, &f)) << c.bytes;
      EXPECT_DOUBLE_EQ(value, expected) << c.bytes;
    }
    double value = -99;
    EXPECT_FALSE(ReadValueFromTextFile(&value, &f)) << c.bytes;
  }
}
}  // namespace
