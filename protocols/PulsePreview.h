#pragma once

#include <vector>

#include "platform/CDC.h"
#include "platform/GdiObjects.h"
#include "protocols/VeStimulation.h"

// The drawing of a stimulation's voltage course in the pulse generator's
// preview: its sweeps superposed (all of them when they differ, else one),
// segment by segment over a dotted line at the holding potential, with the
// segment RelXSeg in blue.
class PulsePreview {
 public:
  // Fills the client rectangle with the context's brush and draws stim, or
  // one line of text when there is nothing to draw.
  void DrawStimulation(CDC* dc, const RECT& client, VeStimulation* stim, double vhold);

  // The scales of the last drawing: the voltage axis in mV, pixels per
  // sample point and per mV, and the points of the longest sweep.
  double YMin = 0.0;
  double YMax = 0.0;
  double XScale = 0.0;
  double YScale = 0.0;
  int NPoints = 0;
  RECT ClientRect;

 private:
  POINT Pixel(double index, double voltage) const;
  // The most samples of one sine segment that a drawing computes.
  long long SinePointLimit() const;
  void DrawSweep(CDC* dc, VeStimulation& stim, int sweep, double vhold);
  void AddPoint(POINT point);
  void DrawPoints(CDC* dc);

  CPen holdPen_{PS_DOT, 1, RGB(255, 0, 0)};
  CPen segmentPen_{PS_SOLID, 1, RGB(0, 0, 0)};
  CPen relevantPen_{PS_SOLID, 1, RGB(0, 0, 255)};
  // The points of the segment being drawn, starting at the last point of
  // the segment before; reused for every segment and sweep of a drawing.
  std::vector<POINT> points_;
};
