#pragma once

#include <string_view>

// Reads an index the way the compiler does (the C library's atoi: optional
// leading white space and sign, then digits; no digits give 0), saturating at
// the int range. Spaces anywhere are dropped first, as the compiler drops them.
int ReadIndex(std::string_view text);

// The C library's strtod in the "C" locale, whatever the process locale is.
double ReadCDouble(const char* text);
