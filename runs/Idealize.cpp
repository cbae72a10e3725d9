#include <algorithm>
#include <cstdint>
#include <vector>

#include "runs/PlotView.h"

void PlotView::Idealize() {
  Trace* trace = CurrentTraceRecord();
  if (!trace) return;
  if (!SetUpHiddenMarkov(*trace)) return;
  // A failed idealisation must not leave a valid one half overwritten.
  std::vector<std::int16_t> levels(trace->Samples.Count);
  double logLikelihood = 0.0;
  if (!HMM.Idealize(levels.data(), &logLikelihood)) return;
  std::copy(levels.begin(), levels.end(), trace->Levels.Data.get());
  trace->LogLikelihood = logLikelihood;
  trace->Idealised = true;
  Window().Invalidate();
}
