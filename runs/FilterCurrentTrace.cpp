/*
 * Appends a Gaussian-filtered copy of the current trace and makes it the current one. Refused
 * settings return before the append, so they leave no empty trace behind.
 */
#include "core/util/Sorry.h"
#include "core/util/ValueBoxes.h"
#include "data/GaussianFilter.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

void PlotView::FilterCurrentTrace() {
  const Trace* current = CurrentTraceToCopy();
  if (!current) return;
  const int n = current->Samples.Count;
  const Params& settings = Frame().Settings;
  // Written so that a NaN is refused too.
  if (!(settings.FilterFreq > 0.0)) {
    Sorry("The filter frequency must be above 0 to filter a trace");
    return;
  }
  if (settings.MaxFilterCoeffs < 1 || settings.MaxFilterCoeffs > Trace::MaxCoeffs) {
    Sorry("The number of filter coefficients must be 1 to 1000");
    return;
  }
  const int source = CurrentTrace;
  WaitCursor wait;
  Trace& filtered = AppendDerivedTrace(source);
  // Looked up by index after the append, so that the earlier pointer is not relied on once the
  // collection has grown.
  const Trace& from = (*Traces)[source];
  filtered.Filtered = true;
  filtered.Freq = settings.FilterFreq;
  const double fc = filtered.Freq * filtered.SampleTime;
  ShowDouble(fc, "freq");
  GaussianFilter(fc, from.Samples.Data.get(), filtered.Samples.Data.get(), n, &filtered.NCoeffs,
                 settings.MaxFilterCoeffs, filtered.Coeffs);
  ShowIntAsDouble(filtered.NCoeffs, "NCoeffs");
  CurrentTrace = Traces->Count;
  Window().Invalidate();
}
