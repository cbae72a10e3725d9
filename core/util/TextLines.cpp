/*
 * Reads text byte by byte and settles a line end after CR by looking one byte ahead. Reading a
 * value looks one line ahead in the same way, and both step back in the file when what they read
 * belongs to the next call.
 */
#include "core/util/TextLines.h"

#include <algorithm>

#include "core/util/NumberParse.h"
#include "core/util/TextHelpers.h"

bool ReadLineFromFile(CFile* f, std::string& line, int capacity) {
  line.clear();
  line.reserve(static_cast<std::size_t>(std::max(capacity, 81)));
  char c = 0;
  while (f->Read(&c, 1) == 1) {
    if (c == '\n') return true;
    if (c == '\r') {
      char next = 0;
      if (f->Read(&next, 1) != 1) return !line.empty();
      if (next == '\n') return true;
      // The byte after a lone CR opens the next line, so it is put back.
      f->Seek(-1, CFile::current);
      return !line.empty();
    }
    line.push_back(c);
  }
  return !line.empty();
}

bool ReadValueFromTextFile(double* value, CFile* f) {
  std::string first;
  if (!ReadLineFromFile(f, first, 0)) return false;
  const std::int64_t afterFirst = f->GetPosition();
  std::string second;
  if (ReadLineFromFile(f, second, 0) && !second.empty() && second[0] == ' ') {
    TrimLeft(second);
    if (second.empty() || second[0] != '-') {
      // With the blanks at the joint removed, "12 " followed by " 34" reads as 1234.
      TrimRight(first);
      *value = TextToDouble(first + second);
      return true;
    }
  }
  f->Seek(afterFirst, CFile::begin);
  *value = TextToDouble(first);
  return true;
}
