#pragma once

#include <string>
#include <vector>

// Line and token helpers of the text parsers. White space is the blank and
// the control characters tab, LF, vertical tab, form feed and CR.

void TrimLeft(std::string& text);
void TrimRight(std::string& text);

// Upper case of the ASCII letters only, whatever the C locale.
char UpperAscii(char c);
std::string UpperAscii(std::string text);
// Whether text begins with start, letter case ignored (ASCII).
bool StartsWithNoCase(const std::string& text, const std::string& start);

// Moves the first line of buffer (ended by LF, CR LF, a lone CR or the end of
// the buffer) into line; buffer keeps what follows. True when the line has
// at least one character: an empty line is removed but gives false.
bool GetLineFromBuffer(std::string& buffer, std::string& line);
// Removes leading white space from line; when fewer than 3 characters
// remain, false. Else reads the token up to the first character from the
// second on whose code as a signed byte is below 33 (white space, control
// characters, bytes from 128 up) as a number into *value; line keeps the
// text from that separator on, or only its last character when there is no
// separator.
bool TakeValueFromLine(std::string& line, double* value);
// Advances *index over lines that are empty after trimming; true when it
// stops at a non-empty line, false when it reaches count.
bool SkipBlankLines(int* index, int count, const std::string* lines);
// Whether s is exactly one digit, and whether s is exactly one of the number
// characters 0..9 . + - e E.
bool IsDigitString(const std::string& s);
bool IsNumberCharString(const std::string& s);
// Every maximal run of digits in the text as a number, in order; a minus sign
// before digits is ignored.
std::vector<int> ExtractIntegers(const std::string& text);
// Appends one value of a tab-separated line: a tab unless *first is set
// (which is then cleared), then the value with 6 significant digits and a
// blank.
void AppendValue(int* first, double value, std::string* out);
// The value in decimal.
std::string IntToString(int value);
