/*
 * Renumbers the bracketed indices of W and P references directly in an expression's text, without
 * compiling it. Each public method passes Rewrite a small rule that maps an old index to keep,
 * write or fail. Rewrite builds the new text beside the old one and assigns it only at the end,
 * which is why a failing rule leaves the caller's string untouched.
 */
#include <string>

#include "core/expr/FunctionParser.h"
#include "core/expr/IndexText.h"

namespace {
struct Action {
  enum { Keep, Write, Fail } What;
  // Wider than the int that ReadIndex returns, so j + 1 cannot overflow even for an index
  // saturated at INT_MAX.
  long long Index = 0;
};

// The position of the next letter[ (either case) at or after from, or npos.
std::size_t FindPrefix(const std::string& text, char letter, std::size_t from) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  for (std::size_t at = from; at + 1 < text.size(); ++at)
    if ((text[at] == letter || text[at] == lower) && text[at + 1] == '[') return at;
  return std::string::npos;
}

// Applies rule to the index of every letter[...] reference. Scanning stops at
// an empty or unclosed index and once fewer than four characters remain. On a
// failure the text is left as it was.
template <class Rule>
bool Rewrite(std::string& text, char letter, Rule rule) {
  if (text.size() < 4) return true;
  std::string result;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t prefix = FindPrefix(text, letter, pos);
    if (prefix == std::string::npos) break;
    const std::size_t start = prefix + 2;
    // Copies the text up to and including the bracket, so the letter keeps its case.
    result.append(text, pos, start - pos);
    pos = start;
    const std::size_t close = text.find(']', start);
    if (close == std::string::npos || close == start) break;
    const std::string indexText = text.substr(start, close - start);
    const Action action = rule(static_cast<long long>(ReadIndex(indexText)));
    if (action.What == Action::Fail) return false;
    // A kept index is copied as it was written, spaces included; a changed one becomes plain
    // digits.
    result += action.What == Action::Keep ? indexText : std::to_string(action.Index);
    result += ']';
    pos = close + 1;
    // The shortest complete reference, such as W[1], takes four characters.
    if (text.size() - pos < 4) break;
  }
  result.append(text, pos);
  text = std::move(result);
  return true;
}
}  // namespace

// With k = 2, "W[1]+W[3]" becomes "W[1]+W[2]", while a W[2] that the scan reaches makes the call
// fail.
bool FunctionParser::RemoveVariableInString(std::string& text, int k) {
  return Rewrite(text, 'W', [k](long long j) -> Action {
    if (j == k) return {Action::Fail};
    return j > k ? Action{Action::Write, j - 1} : Action{Action::Keep};
  });
}

void FunctionParser::InsertVariableInString(std::string& text, int k) {
  Rewrite(text, 'W',
          [k](long long j) -> Action { return j >= k ? Action{Action::Write, j + 1} : Action{Action::Keep}; });
}

void FunctionParser::ReplaceStateInString(std::string& text, int a, int b) {
  Rewrite(text, 'P', [a, b](long long j) -> Action { return j == a ? Action{Action::Write, b} : Action{Action::Keep}; });
}

bool FunctionParser::ShiftStatesInString(std::string& text, int k) {
  return Rewrite(text, 'P', [k](long long j) -> Action {
    if (j < k) return {Action::Keep};
    // This fails only when k is 0 or less, for example for P[0] with k = 0.
    return j - 1 < 0 ? Action{Action::Fail} : Action{Action::Write, j - 1};
  });
}

// The rule never writes, so Rewrite serves purely as a search and its result tells whether index k
// was met.
bool FunctionParser::CheckStateInString(std::string text, int k) {
  return Rewrite(text, 'P', [k](long long j) -> Action { return j == k ? Action{Action::Fail} : Action{Action::Keep}; });
}
