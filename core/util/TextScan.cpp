#include "core/util/TextScan.h"

#include "core/util/NumberParse.h"

namespace {
constexpr std::size_t kLongestToken = 999;

bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Skips white space; returns the first other character (or EOF), still unread.
int PeekAfterSpace(std::FILE* f) {
  int c;
  do c = std::fgetc(f);
  while (IsSpace(c));
  if (c != EOF) std::ungetc(c, f);
  return c;
}

// Takes the next character when it satisfies the test.
template <typename Test>
bool Take(std::FILE* f, std::string& text, Test test) {
  int c = std::fgetc(f);
  if (c != EOF && test(c)) {
    text.push_back(static_cast<char>(c));
    return true;
  }
  if (c != EOF) std::ungetc(c, f);
  return false;
}

bool TakeSign(std::FILE* f, std::string& text) {
  return Take(f, text, [](int c) { return c == '+' || c == '-'; });
}

std::size_t TakeDigits(std::FILE* f, std::string& text) {
  std::size_t count = 0;
  while (Take(f, text, IsDigit)) ++count;
  return count;
}

// Reads the characters of a decimal number as the formatted input does: an
// incomplete exponent is consumed but not part of the value.
bool ReadNumber(std::FILE* f, double* value) {
  PeekAfterSpace(f);
  std::string text;
  TakeSign(f, text);
  std::size_t digits = TakeDigits(f, text);
  if (Take(f, text, [](int c) { return c == '.'; })) digits += TakeDigits(f, text);
  if (digits == 0) return false;
  if (Take(f, text, [](int c) { return c == 'e' || c == 'E'; })) {
    TakeSign(f, text);
    TakeDigits(f, text);
  }
  *value = TextToDouble(text);
  return true;
}
}  // namespace

bool ScanInt(int* value, std::FILE* f) {
  PeekAfterSpace(f);
  std::string text;
  TakeSign(f, text);
  if (TakeDigits(f, text) == 0) return false;
  *value = TextToInt(text);
  return true;
}

bool ScanDouble(double* value, std::FILE* f) { return ReadNumber(f, value); }

bool ScanValue(std::FILE* f, double* value) { return ReadNumber(f, value); }

bool ScanTwoValues(std::FILE* f, double* a, double* b) { return ReadNumber(f, a) && ReadNumber(f, b); }

bool ScanThreeValues(std::FILE* f, double* a, double* b, double* c) {
  return ReadNumber(f, a) && ReadNumber(f, b) && ReadNumber(f, c);
}

bool ScanString(std::string& s, std::FILE* f) {
  if (PeekAfterSpace(f) == EOF) return false;
  std::string token;
  while (token.size() < kLongestToken && Take(f, token, [](int c) { return !IsSpace(c); })) {
  }
  s = std::move(token);
  return true;
}
