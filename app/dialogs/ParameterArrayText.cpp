#include "app/dialogs/ParameterArrayText.h"

#include <vector>

#include "core/util/Alert.h"
#include "core/util/Clipboard.h"
#include "core/util/NumberParse.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"

namespace {
// The lines of the text that fit the array, each with its value when it reads.
struct TakenLine {
  bool reads = false;
  double value = 0.0;
};

std::vector<TakenLine> TakeLines(std::string buffer) {
  std::vector<TakenLine> lines;
  std::string line;
  while (!buffer.empty() && lines.size() < static_cast<std::size_t>(MAXPARAMETERS)) {
    GetLineFromBuffer(buffer, line);
    TakenLine taken;
    // A first token that is not a number does not read, though the line helper would take it as 0.
    std::string start = line;
    TrimLeft(start);
    taken.reads = TakeValueFromLine(line, &taken.value) && NumberPrefixLength(start) > 0;
    lines.push_back(taken);
  }
  return lines;
}
}  // namespace

std::string ParameterArrayText(const double (&A)[MAXPARAMETERS]) {
  std::string text;
  for (int n = 0; n < NSHOWNPARAMETERS; ++n) {
    int first = 1;
    AppendValue(&first, A[n], &text);
    text += "\r\n";
  }
  return text;
}

bool ReadParameterArrayText(const std::string& text, double (&A)[MAXPARAMETERS]) {
  const std::vector<TakenLine> lines = TakeLines(text);
  bool anyReads = false;
  for (const TakenLine& line : lines) anyReads = anyReads || line.reads;
  if (!anyReads) {
    Alert("NData = 0");
    return false;
  }
  for (std::size_t n = 0; n < lines.size(); ++n)
    if (lines[n].reads) A[n] = lines[n].value;
  return true;
}

void CopyParameterArrayToClipboard(const double (&A)[MAXPARAMETERS]) {
  WaitCursor wait;
  CopyToClipboard(ParameterArrayText(A));
}

bool PasteParameterArrayFromClipboard(double (&A)[MAXPARAMETERS]) {
  std::string text;
  ReadClipboardText(text);
  return ReadParameterArrayText(text, A);
}
