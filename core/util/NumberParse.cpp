/*
 * Reads numbers from the front of a text with std::from_chars and hand-written loops. TextToDouble
 * strips white space and sign itself, lets from_chars take the digits, and asks LeadingExponent to
 * tell overflow from underflow when the value does not fit. TextToInt gathers digits under a
 * clamp. NumberPrefixLength only measures, and unlike the other two it does not skip leading white
 * space.
 */
#include "core/util/NumberParse.h"

#include <charconv>
#include <limits>

namespace {
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipSpace(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsCSpace(text[start])) ++start;
  return text.substr(start);
}

// Decimal exponent of the leading significant digit of a number text that
// from_chars found out of range: positive means overflow, otherwise underflow.
long LeadingExponent(std::string_view number) {
  long integerDigits = 0;
  long fractionZeros = 0;
  bool point = false;
  bool significant = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    char c = number[i];
    if (c == '.') {
      point = true;
    } else if (!significant && c == '0') {
      if (point) ++fractionZeros;
    } else {
      significant = true;
      if (!point) ++integerDigits;
    }
  }
  // Only zeros before the exponent: the value is 0, so it must not count as overflow.
  if (!significant) return -1;
  long exponent = 0;
  if (i < number.size()) {
    std::string_view tail = number.substr(i + 1);
    bool negative = !tail.empty() && tail[0] == '-';
    if (!tail.empty() && (tail[0] == '-' || tail[0] == '+')) tail.remove_prefix(1);
    for (char c : tail) {
      if (!IsDigit(c)) break;
      // Growth stops at nine digits, so a very long exponent cannot overflow a 32-bit long.
      if (exponent < 100000000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  // 0.001e400 has two zeros after the point, so its leading digit is at -3 and the sum is 397;
  // 12.5e400 gives 1 + 400.
  long leading = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
  return leading + exponent;
}
}  // namespace

std::size_t NumberPrefixLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // An e without digits after it is not part of the number: 2e+ has length 1.
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

double TextToDouble(std::string_view text) {
  text = SkipSpace(text);
  bool negative = !text.empty() && text[0] == '-';
  std::string_view unsignedText = text;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) unsignedText.remove_prefix(1);
  // from_chars would accept a minus here, so a second sign as in --5 is refused first.
  if (unsignedText.empty() || unsignedText[0] == '-' || unsignedText[0] == '+') return 0.0;

  double value = 0.0;
  auto result = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    std::string_view number(unsignedText.data(), static_cast<std::size_t>(result.ptr - unsignedText.data()));
    value = LeadingExponent(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

int TextToInt(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  long long magnitude = 0;
  // 2147483648, the magnitude of the lowest int, so -2147483648 is read exactly while the positive
  // side stops at 2147483647.
  constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  for (char c : text) {
    if (!IsDigit(c)) break;
    magnitude = magnitude * 10 + (c - '0');
    // Clamping at each digit keeps the next multiplication by 10 inside long long.
    if (magnitude > limit) magnitude = limit;
  }
  if (negative) return static_cast<int>(-magnitude);
  return magnitude >= limit ? std::numeric_limits<int>::max() : static_cast<int>(magnitude);
}
