/*
 * Counting reads the list to its end and rewinds it, so callers can size their records before
 * reading the names.
 */
#include "data/TextFile.h"

#include "core/util/TextScan.h"

TextFile OpenTextFile(const std::string& path) { return TextFile(std::fopen(path.c_str(), "r")); }

int CountTokens(std::FILE* f) {
  std::rewind(f);
  int count = 0;
  std::string token;
  while (ScanString(token, f)) ++count;
  std::rewind(f);
  return count;
}
