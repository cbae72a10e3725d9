/*
 * Prints the magnitude with std::to_chars in fixed or exponent form, tidies the zeros and puts the
 * sign in front last. LeadingExponent supplies the decimal exponent that picks the form, so NaN
 * and infinity, which have none, are answered before it is called.
 */
#include "core/util/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kMaxDigits = 17;

// Decimal exponent of the leading digit of a finite non-zero value.
int LeadingExponent(double magnitude) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  return std::atoi(std::string(text.substr(text.find('e') + 1)).c_str());
}

void DropTrailingZeros(std::string& digits) {
  std::size_t point = digits.find('.');
  // Zeros of a whole number such as 100 count and stay.
  if (point == std::string::npos) return;
  std::size_t last = digits.find_last_not_of('0');
  digits.erase(last < point ? point + 1 : last + 1);
}
}  // namespace

std::string NumberText(double value, int digits) {
  // A double holds no more significant digits, and the buffers below no
  // more than these.
  digits = std::clamp(digits, 1, kMaxDigits);
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  double magnitude = std::fabs(value);
  // Zero takes -1 so that even with 1 digit one decimal is printed and the point stays.
  int m = magnitude == 0.0 ? -1 : LeadingExponent(magnitude);
  char buffer[512];
  std::string text;
  if (m < -1 || m > digits - 1) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                digits - 1);
    std::string_view printed(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = printed.find('e');
    std::string mantissa(printed.substr(0, e));
    // With 1 digit to_chars prints no point; adding it makes 1e20 come out as 1.e+020.
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    DropTrailingZeros(mantissa);
    int exponent = std::atoi(std::string(printed.substr(e + 1)).c_str());
    std::string exponentDigits = std::to_string(std::abs(exponent));
    while (exponentDigits.size() < 3) exponentDigits.insert(0, "0");
    text = mantissa + 'e' + (exponent < 0 ? '-' : '+') + exponentDigits;
  } else {
    // 9.99999 with 3 digits has m = 0, so 2 decimals print 10.00, which is cut to 10. with its
    // point.
    int decimals = digits - 1 - m;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    text.assign(buffer, result.ptr);
    if (decimals > 0) DropTrailingZeros(text);
  }
  // Negative zero is given without a sign.
  return std::signbit(value) && magnitude != 0.0 ? "-" + text : text;
}
