/*
 * Adds records to the view's trace list, whose newest record has the index Traces->Count, and vets
 * the current trace before it is copied. AppendDerivedTrace grows the list through AppendTrace and
 * carries over scale, holding voltage and levels, but leaves the samples for the caller to fill.
 */
#include <algorithm>
#include <cassert>
#include <string>

#include "core/util/Sorry.h"
#include "data/TraceScaleProblem.h"
#include "runs/PlotView.h"

Trace& PlotView::AppendTrace(int n) {
  assert(Traces != nullptr && n >= 0);
  Traces->SetSize(Traces->Count + 1, true);
  Trace& trace = (*Traces)[Traces->Count];
  trace.SetSize(n);
  return trace;
}

Trace& PlotView::AppendDerivedTrace(int source) {
  Trace& derived = AppendTrace((*Traces)[source].Samples.Count);
  // The growth may have moved the records: the source is taken afterwards.
  const Trace& from = (*Traces)[source];
  derived.Gain = from.Gain;
  derived.SampleTime = from.SampleTime;
  derived.VHold = from.VHold;
  derived.Idealised = from.Idealised;
  // The smaller of the two counts bounds the copy, so neither level array is overrun.
  std::copy_n(from.Levels.Data.get(), std::min(from.Levels.Count, derived.Levels.Count), derived.Levels.Data.get());
  return derived;
}

const Trace* PlotView::CurrentTraceToCopy() {
  const Trace* current = CurrentTraceRecord();
  if (!current) return nullptr;
  if (current->Samples.Count < 1) {
    Sorry("no points");
    return nullptr;
  }
  const std::string problem = TraceScaleProblem(current->Gain, current->SampleTime);
  if (!problem.empty()) {
    Sorry(problem);
    return nullptr;
  }
  return current;
}
