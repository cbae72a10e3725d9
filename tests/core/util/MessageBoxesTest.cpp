/*
 * Checks the text, caption, buttons and icon of value boxes and of the question asked about a
 * setting outside its range. Scripted services record each box and supply the answer, so nothing
 * is displayed. A setting within its range passes without a box. Otherwise the user's answer
 * becomes the result of the check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/util/SettingChecks.h"
#include "core/util/ValueBoxes.h"
#include "platform/testing/ScriptedServices.h"

namespace {
TEST(ValueBoxes, ShowTheNumberUnderTheTitle) {
  struct Case {
    std::function<void()> show;
    const char* text;
    const char* caption;
  };
  // Doubles appear with six significant digits and an exponent of at least three digits, so
  // 1234567 becomes 1.23457e+006. Zero keeps its point.
  const Case cases[] = {
      {[] { ShowInt(-7, "count"); }, "-7", "count"},
      {[] { ShowDouble(1.0 / 3.0, "third"); }, "0.333333", "third"},
      {[] { ShowDouble(0.0, ""); }, "0.", ""},
      {[] { ShowIntAsDouble(1234567, "big"); }, "1.23457e+006", "big"},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    c.show();
    ASSERT_EQ(s->boxes.size(), 1u);
    const MessageBoxRequest& box = s->boxes[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_FALSE(box.hasOwner);
  }
}

const char kQuestionEnd[] = " - This seems to be incorrect\r\n Do you want to continue anyway to load this setting file?";

TEST(SettingChecks, AskAboutValuesOutsideTheRange) {
  struct Case {
    std::function<bool()> check;
    const char* valueText;  // nullptr: no question
  };
  // Both limits belong to the range, so 0 and 10 raise no question. Doubles are quoted with eight
  // significant digits. NaN compares false with both limits, so the check has to ask whenever a
  // value is not inside, rather than when it is below or above.
  const Case cases[] = {
      {[] { return CheckSettingInt(11, 0, 10, "NumberSweeps"); }, "11"},
      {[] { return CheckSettingInt(10, 0, 10, "NumberSweeps"); }, nullptr},
      {[] { return CheckSettingInt(0, 0, 10, "NumberSweeps"); }, nullptr},
      {[] { return CheckSettingInt(-1, 0, 10, "NumberSweeps"); }, "-1"},
      {[] { return CheckSettingDouble(1234.56789, 0.0, 100.0, "NumberSweeps"); }, "1234.5679"},
      {[] { return CheckSettingDouble(100.0, 0.0, 100.0, "NumberSweeps"); }, nullptr},
      {[] { return CheckSettingDouble(-1e-9, 0.0, 100.0, "NumberSweeps"); }, "-1.e-009"},
      {[] { return CheckSettingDouble(NAN, 0.0, 100.0, "NumberSweeps"); }, "nan"},
  };
  for (MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
    for (const Case& c : cases) {
      ScopedScriptedServices s;
      // The answer must be queued before the check, which asks and returns in one call. In range
      // it is simply not used.
      s->boxAnswers.push_back(answer);
      bool result = c.check();
      if (c.valueText == nullptr) {
        EXPECT_TRUE(result);
        EXPECT_TRUE(s->boxes.empty());
        continue;
      }
      // Yes accepts the value as it stands, and No makes the check fail.
      EXPECT_EQ(result, answer == MessageResult::Yes) << c.valueText;
      ASSERT_EQ(s->boxes.size(), 1u);
      const MessageBoxRequest& box = s->boxes[0];
      EXPECT_EQ(box.text, std::string("Warning: Parameter NumberSweepshas a value of ") + c.valueText + kQuestionEnd);
      EXPECT_EQ(box.caption, "Please confirm");
      EXPECT_EQ(box.buttons, MessageButtons::YesNo);
      EXPECT_EQ(box.icon, MessageIcon::Question);
      EXPECT_FALSE(box.hasOwner);
    }
  }
}
}  // namespace
