#pragma once

#include <string>

#include "platform/CFile.h"

// Reads one line, ended by LF, CR LF, a lone CR or the end of the file, into
// line (without its end). True when the line ended in LF or CR LF, or holds
// characters. Room for the larger of capacity and 81 characters is reserved.
bool ReadLineFromFile(CFile* f, std::string& line, int capacity);
// Reads one number from a text file of one number per line, where a line
// that begins with a blank continues the number of the line before unless
// its first non-blank character is a minus sign. False when no line can be
// read; an empty line reads as 0.
bool ReadValueFromTextFile(double* value, CFile* f);
