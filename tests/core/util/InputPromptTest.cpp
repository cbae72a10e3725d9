/*
 * Runs the integer, floating-point and string prompts against scripted dialog answers. Each test
 * queues its answers first, calls the prompt, then checks the return code, the caller's variable
 * and the text the dialog was given. A confirmed answer returns 1 and a cancelled one returns 2,
 * with nullopt standing for the cancel.
 */
#include "core/util/InputPrompt.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/testing/ScriptedServices.h"
#include "tests/core/util/LocaleGuard.h"

namespace {
TEST(InputPrompt, AskIntReadsTheAnswerBackInBase10) {
  struct Case {
    int initial;
    std::optional<std::string> answer;  // nullopt: Cancel
    int result;
    int value;
  };
  // A confirmed answer without a number stores 0, not the initial value. Only a cancel leaves 12
  // as it was. Numbers beyond the int range are clamped, so "3000000000" gives INT_MAX.
  const Case cases[] = {
      {12, "7abc", 1, 7},           {12, "abc", 1, 0},           {12, std::nullopt, 2, 12},
      {12, " -42", 1, -42},         {0, "3000000000", 1, INT_MAX}, {0, "-3000000000", 1, INT_MIN},
      {INT_MIN, std::nullopt, 2, INT_MIN}, {5, "", 1, 0},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    s->promptAnswers.push_back(c.answer);
    InputPrompt prompt;
    int value = c.initial;
    EXPECT_EQ(prompt.AskInt(value, "Number of channels"), c.result);
    EXPECT_EQ(value, c.value);
    ASSERT_EQ(s->prompts.size(), 1u);
    EXPECT_EQ(s->prompts[0].title, "Dialog");
    EXPECT_EQ(s->prompts[0].prompt, "Number of channels");
    EXPECT_EQ(s->prompts[0].initialText, std::to_string(c.initial));
  }
}

TEST(InputPrompt, AskDoubleShowsTenSignificantDigits) {
  struct Case {
    double initial;
    std::optional<std::string> answer;
    const char* shown;
    int result;
    double value;
  };
  // A cancel does not keep the exact double: the variable ends up with the value of the text
  // shown. 123456789012 appears with ten digits as 1.23456789e+011 and comes back as 123456789000,
  // and 0.1 + 0.2 comes back as 0.3.
  const Case cases[] = {
      {0.1 + 0.2, std::nullopt, "0.3", 2, 0.3},
      {1e-20, std::nullopt, "1.e-020", 2, 1e-20},
      {5.0, std::nullopt, "5.", 2, 5.0},
      {0.05, std::nullopt, "5.e-002", 2, 0.05},
      {1.0 / 3.0, std::nullopt, "0.3333333333", 2, 0.3333333333},
      {123456789012.0, std::nullopt, "1.23456789e+011", 2, 123456789000.0},
      {1.0, "2.5e3x", "1.", 1, 2500.0},
      {1.0, "abc", "1.", 1, 0.0},
      {-4.25, " -1.5", "-4.25", 1, -1.5},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    s->promptAnswers.push_back(c.answer);
    InputPrompt prompt;
    double value = c.initial;
    EXPECT_EQ(prompt.AskDouble(value, "Scale factor"), c.result);
    // The comparison is exact, because the result has to be the double nearest to the decimal
    // text.
    EXPECT_EQ(value, c.value) << c.shown;
    ASSERT_EQ(s->prompts.size(), 1u);
    EXPECT_EQ(s->prompts[0].title, "Dialog");
    EXPECT_EQ(s->prompts[0].initialText, c.shown);
  }
}

TEST(InputPrompt, AskStringKeepsTheTextOnCancel) {
  ScopedScriptedServices s;
  s->promptAnswers.push_back(std::nullopt);
  s->promptAnswers.push_back("edited");
  InputPrompt prompt;
  std::string name = "Seq 1";
  EXPECT_EQ(prompt.AskString(name, "Name of the sequence"), 2);
  EXPECT_EQ(name, "Seq 1");
  EXPECT_EQ(prompt.AskString(name, "Name of the sequence"), 1);
  EXPECT_EQ(name, "edited");
  // The second dialog still offers the old name, so the cancelled first one left nothing behind.
  EXPECT_EQ(s->prompts[1].initialText, "Seq 1");
}

TEST(InputPrompt, AskDoubleIgnoresADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  ScopedScriptedServices s;
  // Read by the rules of a comma locale, this answer would stop at the point and give 2.
  s->promptAnswers.push_back("2.75");
  InputPrompt prompt;
  double value = 1.5;
  EXPECT_EQ(prompt.AskDouble(value, "x"), 1);
  EXPECT_EQ(s->prompts[0].initialText, "1.5");
  EXPECT_EQ(value, 2.75);
}
}  // namespace
