/*
 * Pins the text form of the model parameters in both directions. ParameterArrayText writes the
 * shown entries one to a line, and ReadParameterArrayText assigns lines to entries by position, so
 * a line that does not read still uses up its index. Too few, too many and unreadable lines are
 * tried, then a copy and a paste through the scripted clipboard.
 */
#include "app/dialogs/ParameterArrayText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/ScriptedServices.h"

namespace {
// Counts the lines of a text whose lines all end in CR LF.
int CrLfLines(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

std::string Lines(int count, double (*value)(int)) {
  std::string text;
  // std::to_string writes six decimals, so 0.5 becomes 0.500000, which reads back exactly for the
  // values used here.
  for (int n = 0; n < count; ++n) text += std::to_string(value(n)) + "\r\n";
  return text;
}
}  // namespace

TEST(ParameterArrayText, HoldsExactlyTheThirtySixShownParametersInTheShortForm) {
  double A[MAXPARAMETERS] = {};
  A[0] = 0.0;
  A[1] = 1.5;
  A[2] = -2.25;
  A[3] = 1234567.0;
  A[4] = 0.05;
  for (int n = 5; n < MAXPARAMETERS; ++n) A[n] = n;
  const std::string text = ParameterArrayText(A);

  EXPECT_EQ(CrLfLines(text), NSHOWNPARAMETERS);
  // Six significant digits round 1234567 to 1.23457e+006. A whole mantissa keeps its point,
  // exponents have three digits, and a blank precedes each line end.
  const std::string first = "0. \r\n1.5 \r\n-2.25 \r\n1.23457e+006 \r\n5.e-002 \r\n5. \r\n";
  const std::string last = "\r\n34. \r\n35. \r\n";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  EXPECT_EQ(text.find("36."), std::string::npos);
}

TEST(ParameterArrayText, PastingTheCopiedTextGivesTheValuesToSixDigits) {
  double A[MAXPARAMETERS] = {};
  for (int n = 0; n < NSHOWNPARAMETERS; ++n) A[n] = 1.0 / (n + 3);
  double pasted[MAXPARAMETERS] = {};
  // Index 36 is the first one past the 36 pasted lines, so its 7 must survive.
  pasted[36] = 7.0;
  ASSERT_TRUE(ReadParameterArrayText(ParameterArrayText(A), pasted));
  // Rounding to six significant digits moves a value by at most 5e-6 of itself: 1/3 becomes
  // 0.333333, off by 3.3e-7 where 1.7e-6 is allowed.
  for (int n = 0; n < NSHOWNPARAMETERS; ++n) EXPECT_NEAR(pasted[n], A[n], 5e-6 * A[n]) << n;
  EXPECT_EQ(pasted[36], 7.0);
}

TEST(ParameterArrayText, EveryLineTakesAnIndexAndOnlyLinesThatReadChangeTheirEntry) {
  ScopedScriptedServices host;
  double A[MAXPARAMETERS];
  for (double& a : A) a = -1.0;
  // "12" is too short to read; the empty line and "abc" keep their entries too.
  ASSERT_TRUE(ReadParameterArrayText("12\n1.5\r\n\rabc\n1e-3 x\n", A));
  EXPECT_EQ(A[0], -1.0);
  EXPECT_EQ(A[1], 1.5);
  // The lone CR ends an empty line at index 2, which puts abc at index 3 and 1e-3 at index 4,
  // where the trailing x does no harm.
  EXPECT_EQ(A[2], -1.0);
  EXPECT_EQ(A[3], -1.0);
  EXPECT_EQ(A[4], 1e-3);
  EXPECT_EQ(A[5], -1.0);
  EXPECT_TRUE(host->boxes.empty());
}

TEST(ParameterArrayText, FortyLinesFillEntriesBeyondThoseShown) {
  double A[MAXPARAMETERS] = {};
  ASSERT_TRUE(ReadParameterArrayText(Lines(40, [](int n) { return n + 0.5; }), A));
  for (int n = 0; n < 40; ++n) EXPECT_EQ(A[n], n + 0.5) << n;
  EXPECT_EQ(A[40], 0.0);
}

TEST(ParameterArrayText, LinesBeyondTheArrayAreIgnored) {
  // The array sits in the middle of a frame, so a write past its end shows.
  struct Framed {
    double A[MAXPARAMETERS] = {};
    double after = -7.0;
  } framed;
  ASSERT_TRUE(ReadParameterArrayText(Lines(600, [](int n) { return 2.0 * n; }), framed.A));
  EXPECT_EQ(framed.A[0], 0.0);
  EXPECT_EQ(framed.A[MAXPARAMETERS - 1], 2.0 * (MAXPARAMETERS - 1));
  EXPECT_EQ(framed.after, -7.0);
}

TEST(ParameterArrayText, ATextWithoutANumberIsRefusedAndChangesNothing) {
  for (const char* text : {"", "\r\n\r\n", "12\n-1\n", "Param\nvalue\n"}) {
    ScopedScriptedServices host;
    double A[MAXPARAMETERS];
    for (double& a : A) a = 3.0;
    EXPECT_FALSE(ReadParameterArrayText(text, A)) << text;
    ASSERT_EQ(host->boxes.size(), 1u) << text;
    EXPECT_EQ(host->boxes[0].text, "NData = 0");
    EXPECT_EQ(host->boxes[0].caption, "Alert");
    for (double a : A) ASSERT_EQ(a, 3.0);
  }
}

TEST(ParameterArrayText, TheClipboardCommandsUseTheSystemClipboard) {
  ScopedScriptedServices host;
  double A[MAXPARAMETERS] = {};
  A[0] = 4.0;
  CopyParameterArrayToClipboard(A);
  ASSERT_EQ(host->clipboardWrites.size(), 1u);
  EXPECT_EQ(host->clipboardWrites[0], ParameterArrayText(A));
  EXPECT_EQ(host->waitCursorDepth, 0);

  host->clipboard = "0.25\r\n";
  ASSERT_TRUE(PasteParameterArrayFromClipboard(A));
  EXPECT_EQ(A[0], 0.25);
}
