/*
 * Converts index and number texts to values, clamping indices instead of overflowing and keeping
 * number reading independent of the process locale.
 */
#include "core/expr/IndexText.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

int ReadIndex(std::string_view text) {
  std::size_t i = 0;
  const auto skipped = [&text](std::size_t at) { return at < text.size() && text[at] == ' '; };
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size(); ++i) {
    // Spaces between digits are passed over, so "1 2" reads as 12.
    if (skipped(i)) continue;
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the sum from overflowing, and the extra one lets a negative
    // text still reach INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

double ReadCDouble(const char* text) {
  // Created on the first call and reused by later ones.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text, nullptr, cLocale);
}
