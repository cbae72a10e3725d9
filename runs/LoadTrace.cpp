/*
 * Appends a trace read from a raw file of 16-bit samples and makes it the current one. The scales
 * come from prompts, and every refusal, cancel or failed read returns before AppendTrace, so the
 * trace list then stays unchanged.
 */
#include <bit>
#include <cstdint>
#include <limits>

#include "core/util/InputPrompt.h"
#include "core/util/Sorry.h"
#include "data/OpenChosenFile.h"
#include "data/TraceScaleProblem.h"
#include "platform/CFile.h"
#include "platform/Services.h"
#include "runs/PlotView.h"

namespace {
// Trace files hold little-endian samples, read as they are.
static_assert(std::endian::native == std::endian::little);
}  // namespace

void PlotView::LoadTrace() {
  if (!Traces) return;
  CFile file;
  if (!OpenChosenFile("*.bin", &file)) return;
  // Two bytes a sample; an odd last byte is ignored, so 2001 bytes give 1000 samples.
  const std::int64_t n = file.GetLength() / 2;
  if (n < 1) {
    Sorry("File contains no data");
    return;
  }
  // Checked before the narrowing to int below, which could otherwise change the count.
  if (n > std::numeric_limits<std::int32_t>::max()) {
    Sorry("The file holds more samples than a trace can");
    return;
  }
  const bool haveTraces = Traces->Count > 0;
  // Traces counts from 1, so Count is the last trace, whose scales are offered as defaults.
  double sampleTime = haveTraces ? (*Traces)[Traces->Count].SampleTime : 0.01;
  double gain = haveTraces ? (*Traces)[Traces->Count].Gain : 1.25e-16;
  double vHold = 0.0;
  InputPrompt prompt;
  if (prompt.AskDouble(sampleTime, "SampleTime") != InputPrompt::Ok) return;
  if (prompt.AskDouble(gain, "Gain") != InputPrompt::Ok) return;
  if (prompt.AskDouble(vHold, "VHold in mV") != InputPrompt::Ok) return;
  const std::string problem = TraceScaleProblem(gain, sampleTime);
  if (!problem.empty()) {
    Sorry(problem);
    return;
  }
  WaitCursor wait;
  const int count = static_cast<int>(n);
  // The samples are read before the record is appended, so that a failed
  // read adds no trace; the record then takes over their storage.
  SampleArray samples;
  samples.SetSize(count, false);
  // Computed in size_t, as twice a large count would overflow an int.
  const std::size_t bytes = std::size_t(count) * sizeof(std::int16_t);
  if (file.Read(samples.Data.get(), bytes) != bytes) {
    Sorry("Error reading file");
    return;
  }
  Trace& trace = AppendTrace(0);
  trace.Samples.Swap(samples);
  trace.SetSize(count);
  trace.Gain = gain;
  trace.SampleTime = sampleTime;
  trace.VHold = vHold;
  trace.Idealised = false;
  trace.Filtered = false;
  CurrentTrace = Traces->Count;
}
