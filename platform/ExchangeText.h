#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text forms in which dialog fields exchange numbers, independent of the
// locale. A field reads only when, apart from blanks around it, it holds
// nothing but the number; a number beyond the type's range does not read.
std::optional<int> ReadIntField(std::string_view text);
// No sign is accepted but a plus.
std::optional<unsigned> ReadUnsignedField(std::string_view text);
// Finite values only.
std::optional<double> ReadDoubleField(std::string_view text);

std::string IntFieldText(int value);
std::string UnsignedFieldText(unsigned value);
// Up to 15 significant digits, the shortest of fixed and exponent form.
std::string DoubleFieldText(double value);
