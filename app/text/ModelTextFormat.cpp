/*
 * Builds the texts and small index rules of the model text commands from the arguments alone,
 * without any state.
 */
#include "app/text/ModelTextFormat.h"

#include <algorithm>

std::string MarkedErrorLine(const std::string& line) { return std::string(ErrorLineMarker) + line; }

std::string JoinModelText(const std::string* lines, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += lines[k] + "\r\n";
  return text;
}

// The last four characters are cut unchecked: "cell.mod" gives "cell.txt", but "cell.json" would
// give "cell..txt".
std::string EquationsFileName(const std::string& documentPath) {
  constexpr std::size_t extension = 4;
  const std::string stem =
      documentPath.size() >= extension ? documentPath.substr(0, documentPath.size() - extension) : std::string();
  return stem + ".txt";
}

std::string LoopCountText(int loops, int leaves) {
  return std::to_string(loops) + " loops; " + std::to_string(leaves) + " subloops.";
}

bool ListsLoopIndices(int loops) { return loops > 0 && loops < 20; }

std::string LoopIndexText(int index) { return std::to_string(index) + std::string(27, ' '); }

// The lower bound is applied last: with count 0 the inner minimum is at most -1, and the result is
// still 0.
int OfferedIndex(int last, int count) { return std::max(0, std::min(last, count - 1)); }
