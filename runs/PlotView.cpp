/*
 * Builds the view and manages what its runs share. Commands take the model through TakeModel or
 * TakeReadyModel, while runs go through BeginRun and EndRun, which must be paired because a depth
 * counter decides when the device context is taken and released.
 */
#include "runs/PlotView.h"

#include <cassert>
#include <ctime>

#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "runs/PixelMapping.h"

namespace {
// Minute x 60 + second of the local time; -1 stands for each part that
// cannot be had.
std::string LocalTimeSuffix() {
  int minute = -1;
  int second = -1;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
    minute = local.tm_min;
    second = local.tm_sec;
  }
  // At 12 minutes 34 seconds this gives 754; with no local time it gives -61.
  return IntToString(minute * 60 + second);
}
}  // namespace

PlotView::PlotView(PlotWindow& window, PlotDocument& document, RunFrame& frame, ProgramState& program)
    : window_(window), document_(document), frame_(frame), program_(program) {
  CurvePens[0].CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  CurvePens[1].CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  CurvePens[2].CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  CurvePens[3].CreatePen(PS_SOLID, 1, RGB(50, 80, 90));
  CurvePens[4].CreatePen(PS_SOLID, 1, RGB(50, 8, 90));
  // Set once here, so the suffix does not change with the time of each backup.
  BackupSuffix = LocalTimeSuffix();
}

Model& PlotView::TakeModel() {
  pDoc = &document_;
  pModel = &document_.DocModel();
  return *pModel;
}

bool PlotView::TakeReadyModel() {
  if (TakeModel().IsReady()) return true;
  Sorry("Model not ready");
  return false;
}

void PlotView::BeginRun() {
  TakeModel();
  ClientRect = window_.ClientRect();
  // Only the outermost run fetches a device context; a nested one refreshes the model and
  // ClientRect but keeps pDC.
  if (runDepth_++ == 0) pDC = window_.GetDC();
}

void PlotView::EndRun() {
  assert(runDepth_ > 0);
  // An inner run must leave pDC alone, since the outer one still draws on it.
  if (--runDepth_ > 0) return;
  window_.ReleaseDC(pDC);
  pDC = nullptr;
}

void PlotView::ResetScanRange() {
  // The minimum starts above the maximum so that the first ordinary value scanned replaces both.
  // UsableRange recognises exactly this pair as a scan without values.
  ScanYMin = kUntouchedScanMin;
  ScanYMax = kUntouchedScanMax;
}
