/*
 * Prepares the view's HMM for one trace, after refusing an empty trace, a model that isn't ready
 * or an unusable scale.
 */
#include "core/util/Sorry.h"
#include "data/TraceScaleProblem.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

bool PlotView::SetUpHiddenMarkov(Trace& trace) {
  if (trace.Samples.Count < 1) {
    Sorry("no points");
    return false;
  }
  if (!TakeReadyModel()) return false;
  const std::string problem = TraceScaleProblem(trace.Gain, trace.SampleTime);
  if (!problem.empty()) {
    Sorry(problem);
    return false;
  }
  // Set before HMM.SetUp and SetVoltage, which both work with this model.
  pModel->UseAltArray = Frame().Settings.UseAltArray;
  WaitCursor wait;
  // A filter without coefficients counts as none.
  const bool filtered = trace.Filtered && trace.NCoeffs >= 1;
  HMM.SetUp(pModel, trace.VHold, trace.Samples.Count, trace.Samples.Data.get(), trace.Gain, trace.SampleTime,
            filtered ? trace.NCoeffs : 0, filtered ? trace.Coeffs : nullptr);
  pModel->SetVoltage(trace.VHold, true);
  return true;
}
