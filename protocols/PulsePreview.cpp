#include "protocols/PulsePreview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/DrawPolyline.h"
#include "core/util/SegmentPointCount.h"

namespace {
// Longer point lists are drawn one pixel column at a time.
constexpr std::size_t kPlainPolylinePoints = 100;
// From this length on, points that fall into one pixel column are merged as
// they come, keeping what the column drawing uses: the column's first point,
// its lowest and highest point and its last point.
constexpr std::size_t kFoldingPoints = 1 << 16;
// The most samples of a sine segment drawn per pixel column of the preview.
constexpr long long kSinePointsPerColumn = 256;

// The integer part of a pixel coordinate, held inside a range that leaves
// room for the offsets added to it.
int TruncatedPixel(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
}
}  // namespace

void PulsePreview::DrawStimulation(CDC* dc, const RECT& client, VeStimulation* stim, double vhold) {
  ClientRect = client;
  dc->FillRect(client, nullptr);
  if (stim == nullptr) {
    dc->TextOut(40, 40, "NO STIM");
    return;
  }
  double duration = 0.0;
  if (!stim->MaxSweepDuration(&duration)) {
    dc->TextOut(40, 40, "NEGATIVE TIME");
    return;
  }
  stim->MinMaxVolt(&YMin, &YMax, vhold);
  if (YMax == YMin) YMin = YMax - 1.0;
  stim->MaxNumberOfPoints(&NPoints);
  // No sample interval above 0 gives no points either, so nothing below divides by it.
  if (NPoints <= 0) {
    dc->TextOut(40, 40, "0 POINTS");
    return;
  }
  YScale = (ClientRect.bottom - ClientRect.top - 10) / (YMax - YMin);
  XScale = static_cast<double>(ClientRect.right - ClientRect.left - 10) / NPoints;

  CPen* oldPen = dc->SelectObject(&holdPen_);
  dc->MoveTo(Pixel(0, vhold));
  dc->LineTo(Pixel(NPoints - 1, vhold));
  const int sweeps = stim->VOrTVaries() ? stim->NumberSweeps : 1;
  for (int sweep = 1; sweep <= sweeps; ++sweep) DrawSweep(dc, *stim, sweep, vhold);
  dc->SelectObject(oldPen);
  points_.clear();
  points_.shrink_to_fit();
}

long long PulsePreview::SinePointLimit() const {
  return kSinePointsPerColumn * (std::max(ClientRect.right - ClientRect.left, 0) + 1);
}

POINT PulsePreview::Pixel(double index, double voltage) const {
  return {TruncatedPixel(index * XScale) + ClientRect.left + 4,
          ClientRect.bottom - TruncatedPixel((voltage - YMin) * YScale) - 4};
}

void PulsePreview::DrawSweep(CDC* dc, VeStimulation& stim, int sweep, double vhold) {
  const double interval = stim.SampleInterval;
  long long i = 0;
  int index = 0;
  for (VeStimSegment* segment = stim.Segments; segment != nullptr; segment = segment->Next(), ++index) {
    const double v = segment->GetVoltage(sweep, vhold);
    if (index == 0) {
      points_.clear();
      AddPoint(Pixel(static_cast<double>(i), v));
    } else if (segment->Class != VeStimSegment::RAMP) {
      AddPoint(Pixel(static_cast<double>(i), v));
    }
    dc->SelectObject(index == stim.RelXSeg ? &relevantPen_ : &segmentPen_);
    const int n = SegmentPointCount(segment->Time(sweep, interval), interval);
    switch (segment->Class) {
      case VeStimSegment::SINE: {
        const double w = 2.0 * std::numbers::pi * segment->DeltaTFactor * interval * 0.001;
        // A segment of more samples than the columns can show is drawn
        // through evenly spread ones among them, ending at its last.
        const long long drawn = std::min<long long>(n, SinePointLimit());
        for (long long j = 1; j <= drawn; ++j) {
          const long long k = drawn == n ? j : j * n / drawn;
          AddPoint(Pixel(static_cast<double>(i + k), v + segment->DeltaVFactor * std::sin(k * w)));
        }
        if (n > 0) i += n;
        break;
      }
      case VeStimSegment::WAVE:
        if (segment->WavePoints) {
          for (int k = 0; k < segment->NWavePoints; ++k) {
            ++i;
            AddPoint(Pixel(static_cast<double>(i), segment->WavePoints[k]));
          }
        }
        break;
      default:
        i += n;
        AddPoint(Pixel(static_cast<double>(i), v));
        break;
    }
    DrawPoints(dc);
    dc->SelectObject(&segmentPen_);
  }
}

void PulsePreview::AddPoint(POINT point) {
  const std::size_t n = points_.size();
  if (n >= kFoldingPoints && points_[n - 4].x == point.x && points_[n - 3].x == point.x &&
      points_[n - 2].x == point.x && points_[n - 1].x == point.x) {
    POINT& low = points_[n - 3];
    POINT& high = points_[n - 2];
    const int last = points_[n - 1].y;
    const int lowest = std::min({low.y, high.y, last});
    const int highest = std::max({low.y, high.y, last});
    low.y = lowest;
    high.y = highest;
    points_[n - 1] = point;
    return;
  }
  points_.push_back(point);
}

void PulsePreview::DrawPoints(CDC* dc) {
  if (points_.empty()) return;
  const int n = static_cast<int>(points_.size());
  if (points_.size() <= kPlainPolylinePoints)
    dc->Polyline(points_.data(), n);
  else
    DrawPolylineDecimated(points_.data(), n, dc);
  const POINT last = points_.back();
  points_.assign(1, last);
}
