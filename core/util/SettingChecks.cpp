/*
 * Tests a setting against a range and asks the user about a value outside it. Both checks share
 * one question and differ in how the value is written, doubles with 8 significant digits.
 */
#include "core/util/SettingChecks.h"

#include "core/util/NumberText.h"
#include "platform/Services.h"

namespace {
bool ConfirmSetting(const std::string& name, const std::string& valueText) {
  std::string text = "Warning: Parameter " + name + "has a value of " + valueText +
                     " - This seems to be incorrect" +
                     "\r\n Do you want to continue anyway to load this setting file?";
  MessageResult answer =
      GetServices().MessageBox({text, "Please confirm", MessageButtons::YesNo, MessageIcon::Question, false});
  return answer == MessageResult::Yes;
}
}  // namespace

bool CheckSettingDouble(double value, double min, double max, const std::string& name) {
  // Both comparisons are false for a NaN, which therefore reaches the question.
  if (min <= value && value <= max) return true;
  return ConfirmSetting(name, NumberText(value, 8));
}

bool CheckSettingInt(int value, int min, int max, const std::string& name) {
  if (min <= value && value <= max) return true;
  return ConfirmSetting(name, std::to_string(value));
}
