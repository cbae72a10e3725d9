/*
 * Lets the user edit the current trace's parameters in a dialog, working on a copy that is written
 * back only when the dialog is accepted.
 */
#include <algorithm>
#include <cassert>

#include "runs/PlotView.h"

void PlotView::EditTrace() {
  Trace* trace = CurrentTraceRecord();
  if (!trace || !Dialogs) return;
  TraceFields fields;
  std::copy_n(trace->Coeffs, TraceFields::ShownCoeffs, fields.Coeff);
  fields.Freq = trace->Freq;
  fields.Gain = trace->Gain;
  fields.NCoeffs = trace->NCoeffs;
  fields.SampleTime = trace->SampleTime;
  fields.VHold = trace->VHold;
  fields.Filtered = trace->Filtered;
  fields.Fitted = trace->Idealised;
  if (!Dialogs->EditTrace(fields)) return;
  assert(fields.NCoeffs >= 0 && fields.NCoeffs <= Trace::MaxCoeffs);
  // Only the first ShownCoeffs coefficients are replaced; any later ones keep their values.
  std::copy_n(fields.Coeff, TraceFields::ShownCoeffs, trace->Coeffs);
  trace->Freq = fields.Freq;
  trace->Gain = fields.Gain;
  trace->NCoeffs = fields.NCoeffs;
  trace->SampleTime = fields.SampleTime;
  trace->VHold = fields.VHold;
  trace->Filtered = fields.Filtered;
  trace->Idealised = fields.Fitted;
  // The window must be repainted because gain, sample time and the idealised flag affect the drawn
  // trace.
  Window().Invalidate();
}
