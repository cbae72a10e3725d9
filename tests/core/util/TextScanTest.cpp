/*
 * Reads numbers and words from a C stream and checks what each call leaves behind as well as what
 * it returns. The calls of a test share one stream, so their order matters.
 */
#include "core/util/TextScan.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "tests/core/util/LocaleGuard.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, FileCloser>;

Stream StreamOf(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // Writing left the position at the end, and C also requires repositioning between writing and
  // reading.
  std::rewind(f);
  return Stream(f);
}

TEST(TextScan, ReadsNumbersAndLeavesTheRest) {
  Stream f = StreamOf("  12\n-3.5e2 +.5\t7x 3000000000");
  int i = 0;
  double a = 0, b = 0, c = 0;
  EXPECT_TRUE(ScanInt(&i, f.get()));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(ScanTwoValues(f.get(), &a, &b));
  EXPECT_EQ(a, -350.0);
  EXPECT_EQ(b, 0.5);
  // The number ends at "x", which stays in the stream for ScanString.
  EXPECT_TRUE(ScanDouble(&c, f.get()));
  EXPECT_EQ(c, 7.0);
  std::string s;
  EXPECT_TRUE(ScanString(s, f.get()));
  EXPECT_EQ(s, "x");
  EXPECT_TRUE(ScanInt(&i, f.get()));
  // 3000000000 does not fit in int and is capped.
  EXPECT_EQ(i, INT_MAX);
  EXPECT_FALSE(ScanValue(f.get(), &a));
  EXPECT_FALSE(ScanString(s, f.get()));
}

TEST(TextScan, StopsAtTheFirstValueThatIsNotANumber) {
  Stream f = StreamOf("1 2 abc");
  double a = -1, b = -1, c = -1;
  // The third read fails on "abc" without using it up, so ScanInt fails there too and ScanString
  // still gets the whole word.
  EXPECT_FALSE(ScanThreeValues(f.get(), &a, &b, &c));
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
  EXPECT_EQ(c, -1.0);
  int i = -1;
  EXPECT_FALSE(ScanInt(&i, f.get()));
  EXPECT_EQ(i, -1);
  std::string s;
  EXPECT_TRUE(ScanString(s, f.get()));
  EXPECT_EQ(s, "abc");
}

TEST(TextScan, LongTokenIsReadInChunksOf999) {
  // 1500 characters arrive as 999 and then 501, with nothing to tell the caller that both belong
  // to one token.
  Stream f = StreamOf(std::string(1500, 'q') + " end");
  std::string s;
  EXPECT_TRUE(ScanString(s, f.get()));
  EXPECT_EQ(s, std::string(999, 'q'));
  EXPECT_TRUE(ScanString(s, f.get()));
  EXPECT_EQ(s, std::string(501, 'q'));
  EXPECT_TRUE(ScanString(s, f.get()));
  EXPECT_EQ(s, "end");
}

TEST(TextScan, IgnoresADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // Under the comma locale plain C parsing would stop at the point and read 1.5 as 1.
  Stream f = StreamOf("1.5 2,5");
  double a = 0, b = 0;
  EXPECT_TRUE(ScanTwoValues(f.get(), &a, &b));
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.0);
}
}  // namespace
