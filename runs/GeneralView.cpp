/*
 * Draws the current trace when there is one, else a summary of the loaded data, one line for each
 * kind present.
 */
#include "runs/PlotView.h"

#include "core/util/TextHelpers.h"
#include "runs/ProgramState.h"

void PlotView::OnDraw(CDC* dc) {
  if (FontPending) {
    CreatePlotFont();
    // Cleared before the views are updated, so that a redraw this causes does not create the font
    // again.
    FontPending = false;
    document_.UpdateAllViews();
  }
  if (CurrentTrace >= 1) {
    DrawTrace(dc);
    return;
  }
  const ProgramState& state = Program();
  TEXTMETRIC metrics;
  dc->GetTextMetrics(&metrics);
  const int h = metrics.tmHeight;
  int y = h + 1;
  if (state.DataSets.NOocytes >= 1) {
    std::string line = state.DataTitle + " # oocytes: " + IntToString(state.DataSets.NOocytes);
    if (!state.DataSets.NewData) line += " ; NTR = " + IntToString(state.NTotalTraces);
    dc->TextOut(10, y, line);
    y += 2 * h;
  }
  if (state.NKDValues >= 1 || state.NTauValues >= 1)
    dc->TextOut(10, y, " KD values " + IntToString(state.NKDValues) + " ; NTau = " + IntToString(state.NTauValues));
}
