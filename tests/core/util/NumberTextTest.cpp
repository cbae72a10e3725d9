/*
 * Checks how a double is written with a given number of significant digits: trailing zeros are
 * dropped, the point usually stays, and very small or large values take an exponent of at least
 * three digits. The locale has no influence.
 */
#include "core/util/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {
struct Case {
  double value;
  int digits;
  const char* text;
};

TEST(NumberText, FollowsTheSignificantDigitRules) {
  // The form is chosen before rounding. 99999.7 has five integer digits, so with five digits it
  // gets no decimals and rounds to 100000 instead of taking an exponent. 999.96 with four digits
  // keeps one decimal, becomes 1000.0 and loses the zero but not the point.
  const Case cases[] = {
      {0.0, 5, "0."},          {1.0, 5, "1."},          {0.5, 5, "0.5"},
      {0.012, 5, "1.2e-002"},  {12.5, 5, "12.5"},       {123456.0, 5, "1.2346e+005"},
      {-2.5, 5, "-2.5"},       {12345.0, 5, "12345"},   {99999.7, 5, "100000"},
      {0.1 + 0.2, 10, "0.3"},  {1e-20, 10, "1.e-020"},  {5.0, 10, "5."},
      {0.05, 10, "5.e-002"},   {999.96, 4, "1000."},     {-0.0, 5, "0."},
      {1.5, 6, "1.5"},         {2.0e300, 6, "2.e+300"}, {0.75, 1, "0.8"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value, c.digits), c.text) << c.value << " / " << c.digits;
}

TEST(NumberText, ClampsTheDigitCountToOneToSeventeen) {
  for (double value : {1.0 / 3.0, 1e300, -2.5e-300, 123456789.0, 0.0}) {
    EXPECT_EQ(NumberText(value, 1000), NumberText(value, 17)) << value;
    EXPECT_EQ(NumberText(value, 2147483647), NumberText(value, 17)) << value;
    EXPECT_EQ(NumberText(value, -5), NumberText(value, 1)) << value;
  }
  EXPECT_EQ(NumberText(1.0 / 3.0, 400), "0.33333333333333331");
  EXPECT_EQ(NumberText(1e300, 400), "1.0000000000000001e+300");
}

TEST(NumberText, IgnoresADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The copy is needed because a later setlocale call may overwrite the string returned.
  std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(NumberText(1.5, 5), "1.5");
  EXPECT_EQ(NumberText(0.00125, 5), "1.25e-003");
  std::setlocale(LC_NUMERIC, saved.c_str());
}
}  // namespace
