#pragma once

#include <cstddef>
#include <string_view>

// Numbers read from the start of a text the way the C library's atof and
// strtol read them, but independent of the C locale: leading white space is
// skipped, an optional sign and the longest number that follows are taken,
// anything after it is ignored. A text that does not start with a number
// gives 0.
double TextToDouble(std::string_view text);
// A decimal integer; values beyond the int range are clamped to it.
int TextToInt(std::string_view text);

// The length of the longest decimal floating-point number (optional sign,
// digits with an optional point, optional exponent) at the start of text; 0
// when there is none.
std::size_t NumberPrefixLength(std::string_view text);
