/*
 * Converts between numbers and field text with from_chars and to_chars, which ignore the locale.
 * The readers share ReadWhole, which trims blanks, drops one plus and parses; an empty result
 * means the text was not acceptable.
 */
#include "platform/ExchangeText.h"

#include <charconv>
#include <cmath>

namespace {
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// std::from_chars takes a minus sign but no plus.
std::string_view WithoutPlus(std::string_view text) {
  // A plus before another sign stays, so "+-5" fails to parse instead of reading as -5. A lone "+"
  // fails too.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <typename T>
std::optional<T> ReadWhole(std::string_view text) {
  text = WithoutPlus(Trimmed(text));
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit: "12a" yields 12 with end at the "a",
  // and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename T>
std::string Written(T value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::optional<int> ReadIntField(std::string_view text) { return ReadWhole<int>(text); }

std::optional<unsigned> ReadUnsignedField(std::string_view text) { return ReadWhole<unsigned>(text); }

std::optional<double> ReadDoubleField(std::string_view text) {
  std::optional<double> value = ReadWhole<double>(text);
  // from_chars also accepts "inf" and "nan", which must not pass as field values.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string IntFieldText(int value) { return Written(value); }

std::string UnsignedFieldText(unsigned value) { return Written(value); }

std::string DoubleFieldText(double value) {
  char buffer[48];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}
