/*
 * Gives the step drawers their common output: the widening of the scanned range, the values of a
 * row, and the probability curves. Values and row ends test the same Exporting flag, so it must
 * not change within a row.
 */
#include "runs/StepDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/util/Bits.h"
#include "core/util/TextHelpers.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

void WidenScanRange(PlotView& view, double y) {
  // An infinity would otherwise become an end of the range.
  if (!std::isfinite(y)) return;
  view.ScanYMin = std::min(view.ScanYMin, y);
  view.ScanYMax = std::max(view.ScanYMax, y);
}

void RecordRowValue(PlotView& view, double v) {
  if (view.Exporting)
    view.ExportValue(v);
  else
    AppendValue(&view.ResultLineStart, v, &view.Frame().ResultText);
}

void EndRunRow(PlotView& view) {
  if (view.Exporting)
    view.ExportEndOfLine();
  else
    view.ResultTextEndOfLine();
}

void DrawProbabilityCurves(PlotView& view, int x1, int x2, const double* p1, const double* p2) {
  const Params& settings = view.Frame().Settings;
  const int n = RunStateCount(*view.pModel, settings);
  CDC* dc = view.pDC;
  CPen* before = nullptr;
  bool drawn = false;
  for (int k = 0; k < Params::NPCODES; ++k) {
    bool selected = false;
    double S1 = 0.0, S2 = 0.0;
    for (int i = 0; i < n; ++i) {
      if (!IsBitSet(i, settings.PCode[k])) continue;
      selected = true;
      S1 += p1[i];
      S2 += p2[i];
    }
    // A mask without states adds no value, so the row's length depends on the masks.
    if (!selected) continue;
    CPen* previous = dc->SelectObject(&view.CurvePens[k]);
    // Only the first selection returns the caller's pen; later ones return a curve pen.
    if (!drawn) before = previous;
    drawn = true;
    dc->MoveTo(x1, view.YToPixel(S1, view.YMin, view.YMax));
    dc->LineTo(x2, view.YToPixel(S2, view.YMin, view.YMax));
    RecordRowValue(view, S1);
  }
  if (drawn) dc->SelectObject(before);
}
