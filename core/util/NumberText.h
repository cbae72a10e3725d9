#pragma once

#include <string>

// A number as text with the given count of significant digits, taken as 1
// below 1 and as 17 (all a double holds) above 17.
// With m the decimal exponent of the leading digit before rounding (m = -1
// for zero), the fixed form with digits - 1 - m decimals is used when
// -1 <= m <= digits - 1, else the exponent form d.ddde+xxx with a signed
// three-digit exponent. Trailing zeros after the point are removed and the
// point stays: 0 gives "0.", 0.012 with 5 digits "1.2e-002". Independent of
// the C locale.
std::string NumberText(double value, int digits);
