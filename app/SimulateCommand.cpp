#include "app/SimulateCommand.h"

#include "app/CMainFrame.h"
#include "app/CTrellisoriaView.h"
#include "app/Splitt.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/TwoPass.h"

void OnSimulateCommand(CMainFrame& frame, int) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  PlotView& plot = splitt->GetPlotView()->Plot();
  bool traceAdded = false;
  // A refusal of the measuring pass is not repeated by a drawing pass.
  const bool drawn = RunTwoPass(plot, frame.Runs().Settings, [&plot, &traceAdded](bool) {
    return plot.Simulate(&traceAdded);
  });
  if (drawn && traceAdded) splitt->UpdateTraceMenu();
}
