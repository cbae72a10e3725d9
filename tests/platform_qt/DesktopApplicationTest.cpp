/*
 * Makes sure that C number formatting and parsing keep the decimal point when the environment asks
 * for German, where a comma is usual. The test is skipped unless LC_ALL names that locale.
 */
#include "platform/qt/DesktopApplication.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TEST(DesktopApplicationTest, NumbersStayInTheCLocaleUnderAGermanEnvironment) {
  const char* all = std::getenv("LC_ALL");
  if (all == nullptr || std::strcmp(all, "de_DE.UTF-8") != 0) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // The environment reached the other categories, so the test can tell.
  EXPECT_NE(std::string(std::setlocale(LC_MONETARY, nullptr)).find("de_DE"), std::string::npos);

  char text[16];
  std::snprintf(text, sizeof text, "%g", 1.5);
  EXPECT_STREQ(text, "1.5");
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}
