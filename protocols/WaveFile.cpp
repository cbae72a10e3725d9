#include "protocols/WaveFile.h"

#include <climits>
#include <optional>
#include <string>

#include "core/util/TextLines.h"
#include "platform/ExchangeText.h"

namespace {
// Reads at most max number lines from the file's position and returns how
// many it read; each value goes to into[k] unless into is null.
int ReadNumberLines(CFile* file, int max, double* into) {
  int count = 0;
  std::string line;
  while (count < max && ReadLineFromFile(file, line, 0)) {
    const std::optional<double> value = ReadDoubleField(line);
    if (!value) break;
    if (into != nullptr) into[count] = *value;
    ++count;
  }
  return count;
}
}  // namespace

WaveSamples ReadWaveSamples(CFile* file) {
  // A counting pass first, so that the samples go straight into storage of
  // their exact size.
  WaveSamples samples;
  const std::int64_t start = file->GetPosition();
  const int count = ReadNumberLines(file, INT_MAX, nullptr);
  if (count < 1 || !file->Seek(start, CFile::begin)) return samples;
  samples.Points = std::make_unique<double[]>(static_cast<std::size_t>(count));
  samples.Count = ReadNumberLines(file, count, samples.Points.get());
  if (samples.Count < 1) samples.Points.reset();
  return samples;
}
