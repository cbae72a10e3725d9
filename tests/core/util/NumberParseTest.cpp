/*
 * Checks that text is converted from its leading number, ignoring whatever follows, and that text
 * without one gives 0. Out-of-range integers are clamped, while doubles overflow to infinity. The
 * decimal point does not depend on the locale.
 */
#include "core/util/NumberParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tests/core/util/LocaleGuard.h"

namespace {
TEST(TextToDouble, ReadsTheLeadingNumber) {
  const double inf = INFINITY;
  struct Case {
    const char* text;
    double value;
  };
  // An exponent without digits is dropped, so "1e+" is 1. A zero mantissa stays 0 whatever its
  // exponent.
  const Case cases[] = {
      {"1.5", 1.5},      {"  -2.5e3xyz", -2500.0}, {"+.25", 0.25},  {"7.", 7.0},     {"abc", 0.0},
      {"", 0.0},         {"-", 0.0},              {"+-3", 0.0},    {"1e", 1.0},     {"1e+", 1.0},
      {"1E-2", 0.01},    {"1e400", inf},           {"-1e400", -inf}, {"1e-400", 0.0}, {"0.000e999", 0.0},
      {"\t\n 3", 3.0},   {"1,5", 1.0},             {"0.1", 0.1},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isnan(TextToDouble("nan")));
}

TEST(TextToInt, ClampsToTheIntRange) {
  struct Case {
    const char* text;
    int value;
  };
  // Reading stops at the point in "1.9", and a blank after the sign leaves no number. The longest
  // entry exceeds even 64 bits and still has to clamp.
  const Case cases[] = {
      {"7abc", 7},           {"abc", 0},           {"  -42", -42},          {"+3", 3},
      {"3000000000", INT_MAX}, {"-3000000000", INT_MIN}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX}, {"1.9", 1},          {"- 4", 0},              {"99999999999999999999999", INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToDouble, IgnoresADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(TextToDouble("1.5"), 1.5);
  EXPECT_EQ(TextToDouble("1,5"), 1.0);
}
}  // namespace
