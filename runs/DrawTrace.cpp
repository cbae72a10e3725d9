/*
 * Draws the current trace in up to five rows that fill the window, with zero lines, row borders,
 * labels and, if present, the idealised levels. DrawTrace optionally filters the samples into the
 * trace's Display buffer, works out the row layout, and passes each row to a lambda that scales it
 * and calls DrawPolyline. Samples and levels share that lambda and its scales, so the levels line
 * up with the signal.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/DrawPolyline.h"
#include "core/util/NumberText.h"
#include "data/GaussianFilter.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

void PlotView::DrawTrace(CDC* dc) {
  // CurrentTrace counts from 1.
  if (!Traces || CurrentTrace < 1 || CurrentTrace > Traces->Count) return;
  Trace& trace = (*Traces)[CurrentTrace];
  const int n = trace.Samples.Count;
  if (n < 1) return;
  WaitCursor wait;
  const Params& settings = Frame().Settings;
  const std::int16_t* source = trace.Samples.Data.get();
  // Filtering needs a positive frequency and sample time and a coefficient limit of 1 to 1000;
  // otherwise the raw samples are drawn. The result goes to Display, so Samples stays unchanged.
  if (settings.FilterFreq > 0 && trace.SampleTime > 0 && settings.MaxFilterCoeffs >= 1 &&
      settings.MaxFilterCoeffs <= 1000) {
    int nCoeffs = 0;
    GaussianFilter(trace.SampleTime * settings.FilterFreq, source, trace.Display.Data.get(), n, &nCoeffs,
                   settings.MaxFilterCoeffs, nullptr);
    source = trace.Display.Data.get();
  }
  const RECT client = Window().ClientRect();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  // With W = 1000, 2500 samples give 3 rows of up to 834, the last holding 832. Beyond five rows,
  // samples share pixel columns.
  const int rows = std::min(n / (W + 1) + 1, 5);
  const int perRow = (n + rows - 1) / rows;
  const double xScale = static_cast<double>(W) / perRow;
  // Negative because pixel y grows downwards. At a DisplayGain of 1 the full 16-bit span fills 0.9
  // of a row: 90 pixels of a 100-pixel row.
  const double yScale = -0.9 * H / 65536.0 / rows * settings.DisplayGain;
  const double rowHeight = static_cast<double>(H) / rows;
  const int half = static_cast<int>(0.5 * rowHeight);

  CPen red, blue, black;
  red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  blue.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  black.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  std::vector<POINT> points(perRow);
  auto drawRow = [&](const std::int16_t* values, int count, double centre) {
    for (int i = 0; i < count; ++i)
      points[i] = {static_cast<int>(i * xScale), static_cast<int>(static_cast<int>(values[i] * yScale) + centre)};
    DrawPolyline(points.data(), count, dc);
  };
  for (int r = 0; r < rows; ++r) {
    const int count = r < rows - 1 ? perRow : n - (rows - 1) * perRow;
    // perRow is rounded up, which can leave nothing for the last row.
    if (count < 1) continue;
    const double centre = rowHeight * (r + 0.5);
    const int width = static_cast<int>(count * xScale);
    CPen* old = dc->SelectObject(&red);
    dc->MoveTo(0, static_cast<int>(centre));
    dc->LineTo(width, static_cast<int>(centre));
    dc->SelectObject(&black);
    dc->MoveTo(0, static_cast<int>(centre - half));
    dc->LineTo(width, static_cast<int>(centre - half));
    dc->MoveTo(0, static_cast<int>(half + centre));
    dc->LineTo(width, static_cast<int>(half + centre));
    // The trace itself is drawn in the caller's pen. The local pens must also be deselected before
    // they are destroyed.
    dc->SelectObject(old);
    drawRow(source + r * perRow, count, centre);
  }
  const std::string labels[4] = {"NP =" + std::to_string(n), NumberText(trace.SampleTime * perRow, 8) + " sec",
                                 NumberText(std::fabs(rowHeight / yScale * trace.Gain * 0.5), 8) + " A",
                                 NumberText(trace.LogLikelihood, 8) + " L"};
  // Each row carries one label, so fewer rows show fewer labels and a fifth row has none.
  for (int r = 0; r < rows && r < 4; ++r)
    dc->TextOut(10, static_cast<int>(rowHeight * (r + 0.5) - 40), labels[r]);
  if (trace.Idealised) {
    CPen* old = dc->SelectObject(&blue);
    for (int r = 0; r < rows; ++r) {
      const int count = r < rows - 1 ? perRow : n - (rows - 1) * perRow;
      if (count >= 1) drawRow(trace.Levels.Data.get() + r * perRow, count, rowHeight * (r + 0.5));
    }
    dc->SelectObject(old);
  }
}
