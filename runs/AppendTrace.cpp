#include <cassert>

#include "runs/PlotView.h"

Trace& PlotView::AppendTrace(int n) {
  assert(Traces != nullptr && n >= 0);
  Traces->SetSize(Traces->Count + 1, true);
  Trace& trace = (*Traces)[Traces->Count];
  trace.SetSize(n);
  return trace;
}
