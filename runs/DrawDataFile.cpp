/*
 * Draws the sweeps of the selected measured file, exports them when asked, and lays the fitted
 * sweeps over them. DrawDataFile checks the oocyte, data set and file indices from the outside in,
 * then takes one y range from SampleRange for both data and fits. A single lambda draws either
 * kind of sweep, with ProtocolLine supplying the text above it. Fits are multiplied by the
 * oocyte's Scale both on screen and in the export, so they compare directly with the samples.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "core/util/DrawPolyline.h"
#include "core/util/Keyboard.h"
#include "core/util/NumberText.h"
#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
// Starts inverted, so the first sample sets both limits.
struct YRange {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// The smallest and largest sample of all files of the oocyte.
YRange SampleRange(const Oocyte& oocyte) {
  // Taking every file of the oocyte keeps the y axis the same when another of its files is
  // selected. A NaN sample fails both comparisons and leaves the range as it was.
  YRange range;
  for (const DataSet& set : oocyte.DataSets)
    for (int f = 0; f < set.NFiles; ++f) {
      const DataFile& file = set.File(f);
      for (int i = 0; i < file.NTraces; ++i) {
        const double* row = file.Data[i].Data();
        for (int k = 0; k < file.NPoints; ++k) {
          range.low = std::min(range.low, row[k]);
          range.high = std::max(range.high, row[k]);
        }
      }
    }
  return range;
}

const char* ProtocolLabel(int type) {
  switch (type) {
    case ExportBinary::IV: return "IV";
    case ExportBinary::Tail: return "Tails";
    case ExportBinary::Envelope: return "Envelope";
    case ExportBinary::DirectIV: return "Direct IV";
    // An unlisted type gets an empty label; the voltages still follow it.
    default: return "";
  }
}

// The protocol line of sweep j: for an exported-binary file the voltages
// and duration that the fit predicts it with, for a new-format file zeros.
std::string ProtocolLine(const DataSet& set, int f, int j) {
  std::string label;
  SweepProtocol p{0.0, 0.0, 0.0, 0.0};
  if (!set.NewData) {
    const ExportBinary& file = set.Files[static_cast<std::size_t>(f)];
    label = ProtocolLabel(file.Type);
    p = GetSweepProtocol(file, j);
  }
  return label + " VC " + NumberText(p.VC, 6) + " TC " + NumberText(p.TC, 6) + " VT " + NumberText(p.VT, 6);
}

// The x of point k: its time for a compressed file, else its index.
double PointX(const DataFile& file, int k) { return file.Compressed ? file.Times[static_cast<std::size_t>(k)] : k; }
}  // namespace

void PlotView::DrawDataFile() {
  MeasuredData& data = Program().DataSets;
  // Each index is checked before it is used to reach the next level, so the order of these tests
  // matters.
  if (CurrentOocyte < 0 || CurrentOocyte >= data.NOocytes) return;
  Oocyte& oocyte = data.Oocytes[static_cast<std::size_t>(CurrentOocyte)];
  if (CurrentDataSet < 0 || CurrentDataSet >= oocyte.NDataSets) return;
  DataSet& set = oocyte.DataSets[static_cast<std::size_t>(CurrentDataSet)];
  if (CurrentFile < 0 || CurrentFile >= set.NFiles) return;
  DataFile& file = set.File(CurrentFile);
  if (file.NTraces < 1 || file.NPoints < 1) return;

  PlotRun run(*this);
  const Params& settings = Frame().Settings;
  const YRange y = SampleRange(oocyte);
  // Without times the axis ends at NPoints while the last index is NPoints - 1: with 100 points
  // the last lies at 99 of 100.
  const double xmax = file.Compressed ? file.Times[static_cast<std::size_t>(file.NPoints - 1)] : file.NPoints;
  const int plotWidth = ClientRect.right - 20;
  TEXTMETRIC metrics;
  pDC->GetTextMetrics(&metrics);
  const int h = metrics.tmHeight;

  pDC->TextOut(10, 1, set.FileNames[static_cast<std::size_t>(CurrentFile)] +
                          (set.Condition == 0 ? " condition 0 " : " condition 1 ") + " ScaleFit " +
                          NumberText(oocyte.Scale, 6) + std::string(26, ' '));
  if (set.NewData)
    pDC->TextOut(10, h + 101,
                 NumberText(set.NewFiles[static_cast<std::size_t>(CurrentFile)].Concentration, 5) + "mM CPP");

  // One buffer serves all the sweeps, since they share NPoints.
  std::vector<POINT> points(static_cast<std::size_t>(file.NPoints));
  auto drawSweep = [&](const double* values, double scale, int j) {
    // The spaces wipe the previous sweep's line, which may be longer than the new one.
    pDC->TextOut(10, h + 1, std::string(64, ' '));
    pDC->TextOut(10, h + 1, ProtocolLine(set, CurrentFile, j));
    for (int k = 0; k < file.NPoints; ++k)
      points[static_cast<std::size_t>(k)] = {AxisToPixel(PointX(file, k), XMin, xmax, plotWidth, 10, 1),
                                             YToPixel(scale * values[k], y.low, y.high)};
    DrawPolyline(points.data(), file.NPoints, pDC);
    if (settings.WaitAfterEachTrace) WaitForKey();
  };

  for (int j = 0; j < file.NTraces; ++j) drawSweep(file.Data[j].Data(), 1.0, j);

  if (Exporting) {
    // At least 1, because the group loop advances by n and would not end with 0.
    const int n = std::max(1, settings.AverageNPoints);
    for (int j = 0; j < file.NTraces; ++j) {
      const double* D = file.Data[j].Data();
      const double* F = file.Fit[j].Data();
      // Only full groups are averaged: 10 points with n = 4 give groups at 0 and 4, and the last
      // two points are left out.
      for (int g = 0; g + n <= file.NPoints; g += n) {
        double x = 0.0, d = 0.0, f = 0.0;
        for (int k = g; k < g + n; ++k) {
          x += PointX(file, k);
          d += D[k];
          f += oocyte.Scale * F[k];
        }
        ExportValue(x / n);
        ExportValue(d / n);
        if (file.Computed) ExportValue(f / n);
        ExportEndOfLine();
      }
      // The extra line end separates the sweeps; one more after the loop closes the file's block.
      ExportEndOfLine();
    }
    ExportEndOfLine();
  }

  // Drawn last so that the fits lie on top of the data.
  if (file.Computed) {
    CPen* previous = pDC->SelectObject(&CurvePens[0]);
    for (int j = 0; j < file.NTraces; ++j) drawSweep(file.Fit[j].Data(), oocyte.Scale, j);
    pDC->SelectObject(previous);
  }
}
