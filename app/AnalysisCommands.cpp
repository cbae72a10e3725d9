/*
 * Turns analysis and model commands into calls on the plot view that the active document window
 * gives. The public functions are thin: they share the signature of the command table, leave the
 * id unused and name a PlotView member, or a loop mode, for one of the helpers below. Those
 * helpers look up the window anew on each call and return at once when there is none, so a handler
 * can be called with no document open. The helpers differ in how the member is run: through
 * RunSinglePass, through RunTwoPass, or directly with an optional redraw.
 */
#include "app/AnalysisCommands.h"

#include "app/CMainFrame.h"
#include "app/CTrellisoriaView.h"
#include "app/Splitt.h"
#include "app/diagram/EditStates.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/TwoPass.h"

namespace {
// The member of the plot view of the active document, in one pass.
template <void (PlotView::*run)()>
void OnPlotInOnePass(CMainFrame& frame) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  PlotView& plot = splitt->GetPlotView()->Plot();
  RunSinglePass(plot, [&plot] { (plot.*run)(); });
}

// The command of the plot view of the active document; with redraw set the
// active window is drawn anew afterwards.
template <void (PlotView::*command)()>
void OnModel(CMainFrame& frame, bool redraw = false) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  (splitt->GetPlotView()->Plot().*command)();
  if (!redraw) return;
  // Both panes are invalidated only after the command has returned, so they are painted from what
  // it left.
  splitt->OwnPlotView()->Invalidate();
  splitt->OwnStatesView()->Invalidate();
}

void OnCalculateLoop(CMainFrame& frame, int byIndex) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  PlotView& plot = splitt->GetPlotView()->Plot();
  // The pass flag goes to CalculateLoop as 1 for the first pass and 0 for the second, and a
  // nonzero result becomes the true that RunTwoPass gets back.
  RunTwoPass(plot, frame.Runs().Settings,
             [&plot, byIndex](bool firstPass) { return plot.CalculateLoop(firstPass ? 1 : 0, byIndex) != 0; });
}
}  // namespace

void OnShowRatesCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::ShowRates>(frame); }
void OnDoseResponseCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::DoseResponse>(frame); }
void OnDwellTimeHistogramCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::DwellTimeHistogram>(frame); }
void OnAutocovarianceCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::Autocovariance>(frame); }
void OnVarianceCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::Variance>(frame); }
void OnVarianceMeanCommand(CMainFrame& frame, int) { OnPlotInOnePass<&PlotView::VarianceMean>(frame); }
void OnCalculateLoopByIndexCommand(CMainFrame& frame, int) { OnCalculateLoop(frame, 1); }
void OnCalculateLoopBySequenceCommand(CMainFrame& frame, int) { OnCalculateLoop(frame, 0); }
void OnSpectrumCommand(CMainFrame& frame, int) { OnModel<&PlotView::Spectrum>(frame); }
void OnAdmittanceCommand(CMainFrame& frame, int) { OnModel<&PlotView::Admittance>(frame); }

void OnExplicitAutoCommand(CMainFrame& frame, int) { OnModel<&PlotView::ExplicitAuto>(frame); }
void OnCalcInitProbFromVHoldCommand(CMainFrame& frame, int) { OnModel<&PlotView::CalcInitProbFromVHold>(frame); }
void OnCopyModelCommand(CMainFrame& frame, int) { OnModel<&PlotView::CopyModel>(frame); }
void OnAggregateCommand(CMainFrame& frame, int) { OnModel<&PlotView::Aggregate>(frame, true); }
void OnShowAggregatesCommand(CMainFrame& frame, int) { OnModel<&PlotView::ShowAggregates>(frame); }
void OnMakeNChannelsCommand(CMainFrame& frame, int) { OnModel<&PlotView::MakeNChannels>(frame, true); }
void OnCheckDefectiveMatrixCommand(CMainFrame& frame, int) { OnModel<&PlotView::CheckDefectiveMatrix>(frame); }
