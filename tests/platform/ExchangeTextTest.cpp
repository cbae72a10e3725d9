/*
 * Pins down how numbers pass between text fields and values. The readers return an empty optional
 * unless the whole field, apart from blanks around it, is one number that fits the type; the
 * writers give the text that a field shows. Each table pairs accepted texts with near misses.
 */
#include "platform/ExchangeText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

TEST(ExchangeTextTest, IntegerFieldsReadOnlyWholeNumbersInRange) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // 2147483647 is the largest 32-bit int, and one more is refused instead of wrapping. Of two
  // signs in a row not even the first is taken.
  for (Case c : {Case{"42", 42}, Case{"  -7 ", -7}, Case{"+3", 3}, Case{"2147483647", 2147483647},
                 Case{"12x", std::nullopt}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
                 Case{"1.5", std::nullopt}, Case{"2147483648", std::nullopt}, Case{"+-3", std::nullopt}}) {
    EXPECT_EQ(ReadIntField(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ExchangeTextTest, UnsignedFieldsRefuseSigns) {
  struct Case {
    const char* text;
    std::optional<unsigned> expected;
  };
  // "-0" is refused for its sign, although its value would fit.
  for (Case c : {Case{"0", 0u}, Case{"4294967295", 4294967295u}, Case{"-1", std::nullopt},
                 Case{"-0", std::nullopt}, Case{"4294967296", std::nullopt}}) {
    EXPECT_EQ(ReadUnsignedField(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ExchangeTextTest, DoubleFieldsReadFiniteNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // 1e400 exceeds the range of a double and must not come back as infinity.
  for (Case c : {Case{"1.5", 1.5}, Case{" -2e-3 ", -0.002}, Case{"+.25", 0.25}, Case{"1e400", std::nullopt},
                 Case{"1,5", std::nullopt}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
                 Case{"1.5e", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(ReadDoubleField(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ExchangeTextTest, DoublesAreWrittenWithFifteenSignificantDigits) {
  // The C library's %.15g in the C locale is the reference.
  std::setlocale(LC_NUMERIC, "C");
  for (double value : {1.5, 0.1 + 0.2, 1e-20, -123456789012345678.0, 5.0, 0.0, 2.0 / 3.0, 1e15, 1e16}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", value);
    EXPECT_EQ(DoubleFieldText(value), expected);
  }
  // The sum is 0.30000000000000004 in 17 digits; fifteen digits round the error away.
  EXPECT_EQ(DoubleFieldText(0.1 + 0.2), "0.3");
  EXPECT_EQ(IntFieldText(-12), "-12");
  EXPECT_EQ(UnsignedFieldText(4294967295u), "4294967295");
}
