/*
 * Checks the table of SI prefixes, the formatting of a value with a fitting prefix, and the
 * parsing of such text back into a number. The parser takes a number, a prefix and a unit, and the
 * tests cover text where some of these are absent. Failed lookups and parses leave the caller's
 * variable alone, which the preset -1 shows.
 */
#include "core/util/SIPrefix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(SIPrefixFactor, KnowsExactlyTheTable) {
  struct Case {
    std::string prefix;
    bool known;
    double factor;
  };
  // Case matters, so K is unknown. Micro is accepted as the single byte 0xb5 or as u, but not as
  // "mu".
  const Case cases[] = {
      {"T", true, 1e12},  {"G", true, 1e9},   {"M", true, 1e6},   {"k", true, 1e3},
      {"m", true, 1e-3},  {"\xb5", true, 1e-6}, {"u", true, 1e-6}, {"n", true, 1e-9},
      {"p", true, 1e-12}, {"f", true, 1e-15}, {"a", true, 1e-18}, {"K", false, -1},
      {"mu", false, -1},  {"", false, -1},    {" ", false, -1},   {"kk", false, -1},
  };
  for (const Case& c : cases) {
    double factor = -1;
    EXPECT_EQ(SIPrefixFactor(c.prefix, &factor), c.known) << c.prefix;
    EXPECT_EQ(factor, c.factor) << c.prefix;
  }
}

TEST(FormatWithSIPrefix, ScalesByMagnitude) {
  struct Case {
    double value;
    const char* unit;
    const char* text;
  };
  // The prefix is chosen before rounding to four digits, so 999.96 becomes "1000. Hz" while 1000
  // becomes "1. kHz". Beyond the table the outermost prefix is kept, as in "10. THz" and "1.e-002
  // aA". Zero has two blanks before its unit.
  const Case cases[] = {
      {0.0015, "A", "1.5 mA"},     {-2.5e-12, "F", "-2.5 pF"},  {0.0, "V", "0.  V"},
      {1e13, "Hz", "10. THz"},     {1e-20, "A", "1.e-002 aA"},  {999.96, "Hz", "1000. Hz"},
      {1000.0, "Hz", "1. kHz"},    {2.5e-6, "s", "2.5 \xb5s"},  {-1.0, "", "-1. "},
      {3.3e9, "Ohm", "3.3 GOhm"},  {4.5e6, "", "4.5 M"},        {7e-9, "m", "7. nm"},
      {1.23456e-15, "C", "1.235 fC"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    FormatWithSIPrefix(c.value, c.unit, &out);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(ParseWithSIPrefix, ReadsNumberPrefixAndUnit) {
  struct Case {
    const char* unit;
    const char* text;
    bool ok;
    double value;
  };
  // A missing number counts as 1, so "kHz" is 1000 and "m" for volts is 1e-3, but blank text
  // fails. The unit may be left out, yet anything after it other than blanks is refused.
  const Case cases[] = {
      {"Hz", "1.5kHz", true, 1500.0},   {"Hz", "1.5 k Hz", true, 1500.0}, {"Hz", "1.5k", true, 1500.0},
      {"Hz", "1.5Hz", true, 1.5},       {"Hz", "1.5", true, 1.5},         {"Hz", "kHz", true, 1000.0},
      {"Hz", "1.5xHz", false, -1},      {"Hz", "1.5kHzz", false, -1},     {"Hz", "", false, -1},
      {"Hz", "   ", false, -1},         {"s", "5ms", true, 0.005},        {"s", "5ss", false, -1},
      {"A", "2\xb5" "A", true, 2e-6},   {"A", " -3 nA ", true, -3e-9},    {"V", "1e-3V", true, 1e-3},
      {"V", "1.5mV2", false, -1},       {"V", "m", true, 1e-3},           {"V", "1.5W", false, -1},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseWithSIPrefix(c.unit, c.text, &value), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseWithSIPrefix, ReadsBackWhatWasFormatted) {
  const double values[] = {0.0,     1.0,     -1.0,   999.9,  0.001234, 5.678e-7, 1.2e-10,
                           3.3e-13, 4.4e-16, 2.2e-18, 7.5e4,  -6.25e7,  8.125e10, 1.5e12};
  for (double v : values) {
    std::string text;
    FormatWithSIPrefix(v, "A", &text);
    double back = -99;
    ASSERT_TRUE(ParseWithSIPrefix("A", text, &back)) << text;
    // Four significant digits give a relative error of at most 5e-4. For zero the tolerance is 0,
    // so it must come back exactly.
    EXPECT_NEAR(back, v, 5e-4 * std::fabs(v)) << text;
  }
}
}  // namespace
