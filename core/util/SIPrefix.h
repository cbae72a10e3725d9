#pragma once

#include <string>

// The factor of one of the prefixes T G M k m u n p f a and the micro sign
// (byte 181), exact, case-sensitive, on the whole string; false with *factor unchanged
// for anything else.
bool SIPrefixFactor(const std::string& prefix, double* factor);
// The value scaled by the prefix chosen by its magnitude, with 4 significant
// digits, then a blank, the prefix and the unit: 0.0015 A gives "1.5 mA";
// zero gets a blank as its prefix.
void FormatWithSIPrefix(double value, const std::string& unit, std::string* out);
// Reads a number followed by an optional prefix and the unit (which may be
// missing); blanks are ignored and a missing number counts as 1. *value is
// written only on success.
bool ParseWithSIPrefix(const std::string& unit, const std::string& text, double* value);
