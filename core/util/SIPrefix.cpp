/*
 * Converts between numbers and text with an SI prefix. Formatting picks the prefix by thresholds
 * on the magnitude, while parsing splits the text after its leading number characters and looks
 * the prefix up in a table. The two lists are separate: the table accepts both u and the micro
 * sign, whereas formatting writes the micro sign.
 */
#include "core/util/SIPrefix.h"

#include <cmath>

#include "core/util/NumberParse.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"

namespace {
struct Prefix {
  const char* text;
  double factor;
};

const Prefix kPrefixes[] = {
    {"T", 1e12}, {"G", 1e9},  {"M", 1e6},   {"k", 1e3},   {"m", 1e-3},  {"\xB5", 1e-6},
    {"u", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}, {"a", 1e-18},
};

// The prefix and factor for a magnitude, by the first rule that holds; a
// magnitude that compares with nothing falls through to the last.
Prefix ChoosePrefix(double magnitude) {
  if (magnitude >= 1e12) return {"T", 1e12};
  if (magnitude >= 1e9) return {"G", 1e9};
  if (magnitude == 0.0) return {" ", 1.0};
  if (magnitude >= 1e6) return {"M", 1e6};
  if (magnitude >= 1e3) return {"k", 1e3};
  if (magnitude >= 1.0) return {"", 1.0};
  if (magnitude >= 1e-3) return {"m", 1e-3};
  if (magnitude >= 1e-6) return {"\xB5", 1e-6};
  if (magnitude >= 1e-9) return {"n", 1e-9};
  if (magnitude >= 1e-12) return {"p", 1e-12};
  if (magnitude >= 1e-15) return {"f", 1e-15};
  // Nonzero magnitudes below 1e-15 end here however small they are, so 2e-20 is scaled to 0.02.
  return {"a", 1e-18};
}
}  // namespace

bool SIPrefixFactor(const std::string& prefix, double* factor) {
  for (const Prefix& p : kPrefixes) {
    if (prefix == p.text) {
      *factor = p.factor;
      return true;
    }
  }
  return false;
}

void FormatWithSIPrefix(double value, const std::string& unit, std::string* out) {
  Prefix prefix = ChoosePrefix(std::fabs(value));
  *out = NumberText(value / prefix.factor, 4) + " " + prefix.text + unit;
}

bool ParseWithSIPrefix(const std::string& unit, const std::string& text, double* value) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  if (compact.empty()) return false;

  // The number ends at the first character that cannot belong to one: "1.5 mA" has become "1.5mA"
  // and splits into "1.5" and "mA".
  std::size_t i = 0;
  while (i < compact.size() && IsNumberCharString(std::string(1, compact[i]))) ++i;
  if (i == compact.size()) {
    *value = TextToDouble(compact);
    return true;
  }
  const double mantissa = i == 0 ? 1.0 : TextToDouble(std::string_view(compact).substr(0, i));
  const std::string rest = compact.substr(i);

  double factor = 1.0;
  // With the unit "A", a rest of "A" gives the mantissa itself, and "mA" is one character longer,
  // so its first character is looked up as the prefix. A rest without the unit must be a single
  // prefix character.
  if (rest.find(unit) != std::string::npos) {
    if (rest.size() == unit.size()) {
      *value = mantissa;
      return true;
    }
    if (rest.size() != unit.size() + 1) return false;
  } else if (rest.size() != 1) {
    return false;
  }
  if (!SIPrefixFactor(rest.substr(0, 1), &factor)) return false;
  *value = factor * mantissa;
  return true;
}
