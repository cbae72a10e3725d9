/*
 * Converts a field between typed text and a bounded value. Update stores the text, reads it by
 * Kind, clamps the number and then rewrites Text through ShowInt or ShowValue, so what is shown
 * always comes from the stored value. Plain text skips all of this and stays as typed.
 */
#include "app/diagram/TextValue.h"

#include <charconv>
#include <cmath>

#include "core/util/NumberParse.h"
#include "core/util/SIPrefix.h"

namespace {

std::string ShortestOfFourDigits(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
  return std::string(buffer, result.ptr);
}

}  // namespace

void TextValue::ShowValue() {
  if (Kind == KindDouble) {
    Text = ShortestOfFourDigits(Value);
  } else {
    FormatWithSIPrefix(Value, Unit, &Text);
  }
}

void TextValue::ShowInt() { Text = std::to_string(IntValue); }

void TextValue::Update(const std::string& typed) {
  if (Editable) Text = typed;
  switch (Kind) {
    case KindInt:
      if (Editable) {
        const int read = TextToInt(Text);
        IntValue = read < IntMin ? IntMin : read > IntMax ? IntMax : read;
      }
      ShowInt();
      break;
    case KindDouble:
    case KindSIDouble: {
      double read = Value;
      bool isRead = false;
      if (Editable) {
        if (Kind == KindDouble) {
          read = TextToDouble(Text);
          isRead = true;
        } else {
          isRead = ParseWithSIPrefix(Unit, Text, &read);
        }
      }
      // NaN fails both comparisons and would pass through the clamp unchanged, so it is turned
      // away first and the old Value stays.
      if (isRead && !std::isnan(read)) Value = read < Min ? Min : read > Max ? Max : read;
      ShowValue();
      break;
    }
    default:
      break;
  }
}
