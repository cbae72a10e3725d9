/*
 * Runs menu commands on the plot view of the active document. Most handlers here are one
 * instantiation of a template that takes the PlotView method as its argument, so finding the
 * active window and checking it for null is written once. The HM test handler does the same by
 * hand because it goes through OwnPlotView instead of GetPlotView.
 */
#include "app/TraceCommands.h"

#include "app/CMainFrame.h"
#include "app/CTrellisoriaView.h"
#include "app/Splitt.h"
#include "runs/PlotView.h"

namespace {
// The command of the plot view of the active document; with traceMenu set
// the trace items are rebuilt afterwards.
template <void (PlotView::*command)()>
void OnTraceCommand(CMainFrame& frame, bool traceMenu) {
  Splitt* splitt = frame.ActiveSplitt();
  // Without an active document window the command does nothing.
  if (splitt == nullptr) return;
  (splitt->GetPlotView()->Plot().*command)();
  // This comes after the command has returned, so the menu shows the traces as the command left
  // them.
  if (traceMenu) splitt->UpdateTraceMenu();
}
}  // namespace

void OnLoadTraceCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::LoadTrace>(frame, true); }
void OnFilterCurrentTraceCommand(CMainFrame& frame, int) {
  OnTraceCommand<&PlotView::FilterCurrentTrace>(frame, true);
}
void OnAddWhiteNoiseCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::AddWhiteNoise>(frame, true); }
void OnEditTraceCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::EditTrace>(frame, true); }
void OnHMFitCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::HMFit>(frame, true); }
// Idealize and WriteEvlFile pass false, so the trace items stay as they are.
void OnIdealizeCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::Idealize>(frame, false); }
void OnWriteEvlFileCommand(CMainFrame& frame, int) { OnTraceCommand<&PlotView::WriteEvlFile>(frame, false); }
void OnHMTestCommand(CMainFrame& frame, int) {
  if (Splitt* splitt = frame.ActiveSplitt()) splitt->OwnPlotView()->Plot().OnHMTest();
}
