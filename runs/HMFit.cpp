/*
 * Fits the hidden Markov model to the current trace, once set-up succeeds.
 */
#include "runs/PlotView.h"

void PlotView::HMFit() {
  Trace* trace = CurrentTraceRecord();
  if (!trace) return;
  if (!SetUpHiddenMarkov(*trace)) return;
  PlotRun run(*this);
  HMM.Fit(200, 0.1, &trace->LogLikelihood, pDC);
}
