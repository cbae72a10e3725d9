#pragma once

#include <string>

// The program's one-line question: a prompt text above an editable value in
// a small modal dialog, answered as a text, an integer or a double.
class InputPrompt {
 public:
  // The answers of Run and the Ask operations.
  static constexpr int Ok = 1;
  static constexpr int Cancel = 2;

  std::string Value;
  std::string Prompt;

  // Shows the dialog with Prompt and Value; after OK, Value holds the edited
  // text. Returns Ok or Cancel.
  int Run();
  // After Cancel the caller's text is unchanged.
  int AskString(std::string& value, const std::string& prompt);
  // Shows the value in decimal and reads the answer back in base 10, after
  // OK and Cancel alike; text that does not start with a number gives 0 and
  // values beyond the int range are clamped to it.
  int AskInt(int& value, const std::string& prompt);
  // Shows the value with 10 significant digits and reads the answer back
  // after OK and Cancel alike, so Cancel leaves the value cut to 10 digits.
  int AskDouble(double& value, const std::string& prompt);
};
