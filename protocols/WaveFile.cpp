#include "protocols/WaveFile.h"

#include <climits>
#include <optional>
#include <string>

#include "core/util/TextLines.h"
#include "platform/ExchangeText.h"

std::vector<double> ReadWaveSamples(CFile* file) {
  std::vector<double> samples;
  std::string line;
  while (samples.size() < static_cast<std::size_t>(INT_MAX) && ReadLineFromFile(file, line, 0)) {
    std::optional<double> value = ReadDoubleField(line);
    if (!value) break;
    samples.push_back(*value);
  }
  return samples;
}
