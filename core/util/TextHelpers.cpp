/*
 * Supplies small text steps for parsers: trimming, ASCII comparison, cutting lines and numbers off
 * a string, and writing numbers. The cutting functions consume their input in place, so a caller
 * walks through a text by repeating the call on the same string. Characters are classified by
 * fixed ASCII ranges and not by the C locale.
 */
#include "core/util/TextHelpers.h"

#include "core/util/NumberParse.h"
#include "core/util/NumberText.h"

namespace {
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void TrimLeft(std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  text.erase(0, start);
}

void TrimRight(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  text.erase(end);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (UpperAscii(text[i]) != UpperAscii(start[i])) return false;
  return true;
}

bool GetLineFromBuffer(std::string& buffer, std::string& line) {
  std::size_t end = buffer.find_first_of("\r\n");
  std::size_t next = buffer.size();
  if (end == std::string::npos) {
    end = buffer.size();
  } else {
    next = end + 1;
    // CR LF counts as one line end: "a\r\nb" gives the line "a" and leaves "b".
    if (buffer[end] == '\r' && next < buffer.size() && buffer[next] == '\n') ++next;
  }
  line = buffer.substr(0, end);
  buffer.erase(0, next);
  // An empty line and an exhausted buffer both give false; the caller can tell them apart by
  // whether buffer still holds text.
  return !line.empty();
}

bool TakeValueFromLine(std::string& line, double* value) {
  TrimLeft(line);
  if (line.size() < 3) return false;
  // The scan starts at the second character, so the token has at least one character whatever the
  // first one is.
  std::size_t separator = 1;
  while (separator < line.size() && static_cast<signed char>(line[separator]) >= 33) ++separator;
  *value = TextToDouble(std::string_view(line).substr(0, separator));
  // "1.5 2.5" stores 1.5 and leaves " 2.5"; "2.5" has no separator and leaves "5", which is too
  // short for another call to read.
  line.erase(0, separator < line.size() ? separator : line.size() - 1);
  return true;
}

bool SkipBlankLines(int* index, int count, const std::string* lines) {
  for (; *index < count; ++*index) {
    // A copy is trimmed, so the caller's line keeps its leading white space.
    std::string trimmed = lines[*index];
    TrimLeft(trimmed);
    if (!trimmed.empty()) return true;
  }
  return false;
}

bool IsDigitString(const std::string& s) { return s.size() == 1 && IsDigit(s[0]); }

bool IsNumberCharString(const std::string& s) {
  return s.size() == 1 && (IsDigit(s[0]) || std::string_view(".+-eE").find(s[0]) != std::string_view::npos);
}

std::vector<int> ExtractIntegers(const std::string& text) {
  std::vector<int> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // "a12-7" gives 12 and 7.
    numbers.push_back(TextToInt(std::string_view(text).substr(i, end - i)));
    i = end;
  }
  return numbers;
}

// The caller sets *first to a nonzero value at the start of each line; the first value appended
// clears it, so that tabs stand only between values.
void AppendValue(int* first, double value, std::string* out) {
  if (*first == 0)
    *out += '\t';
  else
    *first = 0;
  *out += NumberText(value, 6);
  *out += ' ';
}

std::string IntToString(int value) { return std::to_string(value); }
