#pragma once

#include <cstdio>
#include <string>

// Formatted reading from a text stream, independent of the C locale. Each
// call skips leading white space and reads from the stream's current place;
// what does not belong to the number stays in the stream.

// One decimal integer, clamped to the int range; true when one was read.
bool ScanInt(int* value, std::FILE* f);
// One decimal number; true when one was read.
bool ScanDouble(double* value, std::FILE* f);
bool ScanValue(std::FILE* f, double* value);
// Stop at the first number that cannot be read.
bool ScanTwoValues(std::FILE* f, double* a, double* b);
bool ScanThreeValues(std::FILE* f, double* a, double* b, double* c);
// One token of non-blank characters, at most 999 of them; the rest of a
// longer token stays in the stream. False at the end of the stream.
bool ScanString(std::string& s, std::FILE* f);
