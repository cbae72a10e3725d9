#include "runs/PlotView.h"

#include <cassert>

#include "core/model/ScopedParameter.h"
#include "core/util/Alert.h"
#include "core/util/ModelLimits.h"
#include "core/util/TextHelpers.h"
#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"

void PlotView::GetInitialProbs(int n, double* p) {
  assert(n >= 0 && n <= Params::NINITPROBS);
  double* initProb = Frame().Settings.InitProb;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += initProb[i];
  for (int i = 0; i < n; ++i) {
    initProb[i] = sum <= 0.0 ? 1.0 / n : initProb[i] / sum;
    p[i] = initProb[i];
  }
}

bool PlotView::CurrentAtConcentration(double V, double c, double* I) {
  TakeModel();
  *I = 0.0;
  if (!pModel->IsReady()) return false;
  const Params& settings = Frame().Settings;
  const int j = settings.DoseConcParam;
  if (j < 0 || j >= MAXPARAMETERS) {
    Alert("The concentration parameter " + IntToString(j) + " lies outside the parameter array");
    return false;
  }
  const ScopedParameter dose(*pModel, j, c);
  double p[MAXSTATESMODEL];
  double current = 0.0;
  bool solved = pModel->SetVoltage(V, true);
  if (solved)
    solved = settings.AllStates ? pModel->GetSteadyStateAllStates(&current, p, nullptr)
                                : pModel->GetSteadyState(&current, p);
  if (solved) *I = current;
  return solved;
}

void PlotView::DrawHistogramSegment(double x1, double x2, double xmin, double xmax, double y1, double y2) {
  if (NoDrawing) return;
  assert(pDC != nullptr);
  pDC->MoveTo(AxisToPixel(x1, xmin, xmax, HistogramWidth, HistogramLeft, 1), YToPixel(y1, YMin, YMax));
  pDC->LineTo(AxisToPixel(x2, xmin, xmax, HistogramWidth, HistogramLeft, 1), YToPixel(y2, YMin, YMax));
  if (Exporting) {
    ExportValue(x1);
    ExportValue(y1);
    ExportEndOfLine();
  }
}
