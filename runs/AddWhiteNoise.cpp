#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/util/InputPrompt.h"
#include "core/util/Random.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "runs/PlotView.h"

namespace {
// The sample plus the truncated noise, wrapped around in 16 bits.
std::int16_t AddWrapped(std::int16_t sample, double noise) {
  const double offset = std::fmod(std::trunc(noise), 65536.0);
  const auto sum = static_cast<std::int64_t>(sample) + static_cast<std::int64_t>(offset);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum));
}
}  // namespace

void PlotView::AddWhiteNoise() {
  const Trace* current = CurrentTraceToCopy();
  if (!current) return;
  const int n = current->Samples.Count;
  double sd = 0.2;
  InputPrompt prompt;
  if (prompt.AskDouble(sd, "SD") != InputPrompt::Ok) return;
  // The standard deviation in sample units.
  const double d = sd / current->Gain * 1e-12;
  if (!std::isfinite(d)) {
    Sorry("The noise is too large for the gain of the trace");
    return;
  }
  const int source = CurrentTrace;
  WaitCursor wait;
  Trace& noisy = AppendDerivedTrace(source);
  const Trace& from = (*Traces)[source];
  noisy.Filtered = from.Filtered;
  // A filtered trace stays described by its filter, which the likelihood of its copy needs.
  noisy.Freq = from.Freq;
  noisy.NCoeffs = from.NCoeffs;
  std::copy(from.Coeffs, from.Coeffs + Trace::MaxCoeffs, noisy.Coeffs);
  SeedRandomFromTime();
  for (int i = 0; i < n; ++i) noisy.Samples.Data[i] = AddWrapped(from.Samples.Data[i], GaussRandom() * d);
  CurrentTrace = Traces->Count;
  Window().Invalidate();
}
