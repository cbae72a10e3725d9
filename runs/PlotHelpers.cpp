/*
 * Supplies helpers that connect runs to the settings, the fit code and the window. They pass on
 * the view's model, the frame's settings and the program's measured data, and one draws histogram
 * lines on the device context held by the current run.
 */
#include "runs/PlotView.h"

#include <cassert>

#include "fit/DataFit.h"
#include "fit/KDTauModel.h"
#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"
#include "runs/ProgramState.h"

void PlotView::GetInitialProbs(int n, double* p) {
  assert(n >= 0 && n <= Params::NINITPROBS);
  double* initProb = Frame().Settings.InitProb;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += initProb[i];
  for (int i = 0; i < n; ++i) {
    // The sum is taken before this loop because the settings are overwritten here: 1 and 3 become
    // 0.25 and 0.75. With n = 0 the loop does not run, so nothing is divided.
    initProb[i] = sum <= 0.0 ? 1.0 / n : initProb[i] / sum;
    p[i] = initProb[i];
  }
}

bool PlotView::CurrentAtConcentration(double V, double c, double* I) {
  // The leading :: selects the free function, since the plain name would find this member.
  return ::CurrentAtConcentration(TakeModel(), Frame().Settings, V, c, I);
}

EigenvalueWarning PlotView::ComplexEigenvalueWarning() {
  // The callback captures this view, so it must not be called after the view is gone.
  return [this](bool found) { WarnComplexEigenvalues(found); };
}

DataFit PlotView::MeasuredDataFit() {
  ProgramState& state = Program();
  return DataFit(state.DataSets, *state.Conditions, Frame().Settings, ComplexEigenvalueWarning());
}

void PlotView::DrawHistogramSegment(double x1, double x2, double xmin, double xmax, double y1, double y2) {
  if (NoDrawing) return;
  assert(pDC != nullptr);
  // HistogramWidth and HistogramLeft are already in pixels, hence extent 1: width 200 and left 40
  // put the middle of the range at 140.
  pDC->MoveTo(AxisToPixel(x1, xmin, xmax, HistogramWidth, HistogramLeft, 1), YToPixel(y1, YMin, YMax));
  pDC->LineTo(AxisToPixel(x2, xmin, xmax, HistogramWidth, HistogramLeft, 1), YToPixel(y2, YMin, YMax));
  // Only the start point is exported, so joined segments do not write their shared points twice;
  // the end of the last one is not written here.
  if (Exporting) {
    ExportValue(x1);
    ExportValue(y1);
    ExportEndOfLine();
  }
}
