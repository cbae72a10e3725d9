/*
 * Checks how a TextValue turns numbers into shown text and typed text back into numbers. A test
 * sets Kind, limits and Editable first, then calls ShowValue after changing Value in code, or
 * Update to pass in typed text; Update reads, clamps and refreshes Text in one go.
 */
#include <gtest/gtest.h>

#include "app/diagram/TextValue.h"

namespace {

TextValue VoltageField() {
  TextValue field;
  field.Kind = TextValue::KindSIDouble;
  field.Value = -80.0;
  field.Min = -1e18;
  field.Max = 1e18;
  field.Unit = "mV";
  field.Editable = 1;
  field.ShowValue();
  return field;
}

}  // namespace

TEST(TextValue, SIFieldsShowAndReadPrefixedValues) {
  TextValue field = VoltageField();
  EXPECT_EQ(field.Text, "-80. mV");
  // The k before the unit scales by 1000, so 12.5 is stored as 12500 in units of mV, and the text
  // goes back to the prefixed form.
  field.Update("12.5 kmV");
  EXPECT_EQ(field.Value, 12500.0);
  EXPECT_EQ(field.Text, "12.5 kmV");
  // Text that does not read leaves the value and shows it again.
  field.Update("");
  EXPECT_EQ(field.Value, 12500.0);
  EXPECT_EQ(field.Text, "12.5 kmV");
  // x is no known prefix, so the whole text is refused, even though it starts with a readable 1.
  field.Update("1 xmV");
  EXPECT_EQ(field.Value, 12500.0);
}

TEST(TextValue, TypedValuesAreClampedToTheRange) {
  TextValue field = VoltageField();
  field.Min = -100.0;
  field.Max = 100.0;
  field.Update("-250 mV");
  EXPECT_EQ(field.Value, -100.0);
  // The unit may be left out: 3e5 reads as 300000 and is then clamped to 100.
  field.Update("3e5");
  EXPECT_EQ(field.Value, 100.0);

  TextValue count;
  count.Kind = TextValue::KindInt;
  count.IntMin = 1;
  count.IntMax = 10;
  count.Editable = 1;
  count.Update("  +42abc");
  EXPECT_EQ(count.IntValue, 10);
  EXPECT_EQ(count.Text, "10");
  // Unlike an SI field, an integer field does not keep its old 10 on unreadable text; it ends at
  // IntMin.
  count.Update("x");
  EXPECT_EQ(count.IntValue, 1);
}

TEST(TextValue, ValuesSetFromCodeAreUnclampedUntilReadBackRounded) {
  TextValue field = VoltageField();
  field.Min = -100.0;
  field.Max = 100.0;
  field.Value = 123.456;
  field.ShowValue();
  EXPECT_EQ(field.Text, "123.5 mV");
  EXPECT_EQ(field.Value, 123.456);
  // Reading back takes the rounded 123.5, not 123.456, and clamps it to 100.
  field.Update(field.Text);
  EXPECT_EQ(field.Value, 100.0);
  field.Value = 12.3456;
  field.ShowValue();
  field.Update(field.Text);
  EXPECT_EQ(field.Value, 12.35);
}

TEST(TextValue, ReadOnlyFieldsKeepTheirValue) {
  TextValue field = VoltageField();
  field.Editable = 0;
  field.Update("5 mV");
  EXPECT_EQ(field.Value, -80.0);
  EXPECT_EQ(field.Text, "-80. mV");

  TextValue label;
  label.Text = "V";
  label.Update("W");
  EXPECT_EQ(label.Text, "V");
}

TEST(TextValue, PlainDoublesShowFourSignificantDigits) {
  TextValue field;
  field.Kind = TextValue::KindDouble;
  field.Min = -1e9;
  field.Max = 1e9;
  field.Editable = 1;
  field.Update("0.000123456");
  EXPECT_EQ(field.Text, "0.0001235");
  field.Update("1234567");
  EXPECT_EQ(field.Text, "1.235e+06");
  // A plain double takes unreadable text as 0 instead of keeping 1234567.
  field.Update("abc");
  EXPECT_EQ(field.Value, 0.0);
}
