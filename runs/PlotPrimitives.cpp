/*
 * Maps values to pixels for the plot panels and does small drawing jobs on the window. The
 * mappings read the axis limits from the settings and the size from ClientRect, so they need a
 * ClientRect already taken, as BeginRun does. Clearing and warning open their own device context
 * and therefore work without pDC.
 */
#include "runs/PlotView.h"

#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"
#include "runs/WindowDC.h"

void PlotView::CreatePlotFont() {
  // The font is sized for the window's device, not for a printer's.
  WindowDC dc(window_);
  Font.CreatePointFont(80, "times", dc.get());
}

int PlotView::YToPixel(double y, double ymin, double ymax) const {
  // A scale factor of 0 counts as 1, as it would flatten every curve onto one line.
  const double f = frame_.Settings.Scalep == 0.0 ? 1.0 : frame_.Settings.Scalep;
  const double bottom = ClientRect.bottom;
  const AxisRange range = UsableRange(ymin, ymax);
  // Pixels grow downward, so y is subtracted from the bottom, with a margin of 10 at both ends:
  // with bottom 420 and factor 1, the low end lies at 410 and the high end at 10.
  return TruncToPixel(bottom - f * (y - range.low) * (bottom - 20) / (range.high - range.low) - 10);
}

int PlotView::VoltageToPixel(double v) const {
  // In a window 1000 pixels wide the axis runs from 50 to 450.
  return AxisToPixel(v, frame_.Settings.VLeft, frame_.Settings.Vright, 0.4, 0.05, ClientRect.right);
}

int PlotView::VoltageToPixelThird1(double v) const {
  // The three third panels are 0.31 wide and start at 0.01, 0.33 and 0.65, which leaves a gap of
  // 0.01 between neighbours: 10..320, 330..640 and 650..960 at 1000 pixels.
  return AxisToPixel(v, frame_.Settings.VLeft, frame_.Settings.Vright, 0.31, 0.01, ClientRect.right);
}

int PlotView::VoltageToPixelThird2(double v) const {
  return AxisToPixel(v, frame_.Settings.VLeft, frame_.Settings.Vright, 0.31, 0.33, ClientRect.right);
}

int PlotView::VoltageToPixelThird3(double v) const {
  return AxisToPixel(v, frame_.Settings.VLeft, frame_.Settings.Vright, 0.31, 0.65, ClientRect.right);
}

int PlotView::VoltageToPixelRightHalf(double v) const {
  // This panel starts at half the width, clear of the left one, which ends at 0.45.
  return AxisToPixel(v, frame_.Settings.VLeft, frame_.Settings.Vright, 0.4, 0.5, ClientRect.right);
}

int PlotView::ConcentrationToPixel(double c) const {
  return AxisToPixel(c, frame_.Settings.c1, frame_.Settings.c2, 0.4, 0.05, ClientRect.right);
}

void PlotView::ClearWindow() {
  WindowDC dc(window_);
  dc->FillRect(window_.ClientRect(), nullptr);
}

void PlotView::WarnComplexEigenvalues(bool found) {
  if (!found) return;
  WindowDC dc(window_);
  dc->TextOut(50, 10, "ATTENTION   *****   COMPLEX EIGENVALUES FOUND *****  ");
}
