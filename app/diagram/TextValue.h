#pragma once

#include <string>

// The value of an in-place field and the text that shows it. The field's
// kind says how the two convert: an integer, a double, plain text, or a
// double written with an SI prefix and a unit.
struct TextValue {
  enum : int { KindInt = 1, KindDouble = 2, KindText = 3, KindSIDouble = 4 };

  // The text shown; for plain text the value itself.
  std::string Text;
  int IntValue = 0;
  int IntMin = 0;
  int IntMax = 0;
  double Value = 0.0;
  double Min = 0.0;
  double Max = 0.0;
  // The user may type into the field.
  int Editable = 0;
  // Written after the SI prefix, for example "mV".
  std::string Unit;
  int Kind = KindText;

  // Text = Value with 4 significant digits: the shorter of fixed and
  // exponent notation for a double, else with an SI prefix and the unit.
  void ShowValue();
  // Text = IntValue in decimal.
  void ShowInt();
  // Reads what the user typed (taken only while Editable) into the value,
  // clamped to its range, and shows the result; a text that does not read
  // leaves the value as it was and shows it again.
  void Update(const std::string& typed);
};
