/*
 * Draws stimulations into a recording device context and compares the recorded calls with pixel
 * positions worked out by hand. A drawing starts with a white fill, then holds either one line of
 * text saying why there is no curve, or a dotted zero line and the curves of the sweeps. Positions
 * follow from the axis limits and point count that the preview leaves in its public members. The
 * last tests check that very long protocols still give a bounded or decimated drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/util/DrawPolyline.h"
#include "platform/RecordingDC.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/PulsePreview.h"

namespace {

using Kind = RecordingDC::Kind;
// The curves use x from 4 to 374 and y from 6 to 166, so 370 by 160 pixels. The expected
// coordinates in the tests rest on this size.
const RECT kClient{0, 0, 380, 170};

std::unique_ptr<VeStimulation> OneSegment(int cls, double voltage, double duration) {
  auto stim = std::make_unique<VeStimulation>();
  auto* segment = new VeStimSegment;
  segment->Class = cls;
  segment->Voltage = voltage;
  segment->Duration = duration;
  stim->AddSegment(segment);
  return stim;
}

// The texts a drawing wrote, after filling the client area white.
std::vector<std::string> Texts(const RecordingDC& dc) {
  std::vector<std::string> texts;
  for (const RecordingDC::Call& call : dc.CallsOf(Kind::TextOut)) {
    EXPECT_EQ(call.points.at(0), (POINT{40, 40}));
    texts.push_back(call.text);
  }
  return texts;
}

// A zero duration and a zero sample interval both end in the same text, the latter without a
// division by zero reaching the point count. Exactly two calls are allowed, so no axis or curve
// may follow the message.
TEST(PulsePreview, SaysWhyItDrawsNothing) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> negative = OneSegment(VeStimSegment::CONSTANT, 10.0, -5.0);
  std::unique_ptr<VeStimulation> empty = OneSegment(VeStimSegment::CONSTANT, 10.0, 0.0);
  std::unique_ptr<VeStimulation> noInterval = OneSegment(VeStimSegment::CONSTANT, 10.0, 10.0);
  noInterval->SampleInterval = 0.0;
  struct Case {
    VeStimulation* stim;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "NO STIM"}, {negative.get(), "NEGATIVE TIME"}, {empty.get(), "0 POINTS"}, {noInterval.get(), "0 POINTS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingDC dc;
    PulsePreview preview;
    preview.DrawStimulation(&dc, kClient, c.stim, 0.0);
    ASSERT_EQ(dc.calls.size(), 2u);
    EXPECT_EQ(dc.calls[0].kind, Kind::FillRect);
    EXPECT_EQ(dc.calls[0].rect, kClient);
    EXPECT_EQ(dc.calls[0].fill, RGB(255, 255, 255));
    EXPECT_EQ(Texts(dc), std::vector<std::string>{c.text});
  }
}

// The default has three segments of 100 points each. Their borders lie at 100 * 370 / 300 = 123
// and 246 pixels from the left edge at 4, giving x = 127 and 250.
TEST(PulsePreview, DefaultProtocolDrawsFiveSweepsWithTheRelevantSegmentInBlue) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> iv(VeStimulation::CreateDefault());
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, iv.get(), 0.0);
  EXPECT_EQ(preview.YMin, 0.0);
  EXPECT_EQ(preview.YMax, 100.0);
  EXPECT_EQ(preview.NPoints, 300);

  // The single LineTo is the dotted red line at 0 mV, which is the bottom of this axis.
  const std::vector<RecordingDC::Call> lines = dc.CallsOf(Kind::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<POINT>{{4, 166}, {372, 166}}));
  EXPECT_EQ(lines[0].state.pen.Style(), PS_DOT);
  EXPECT_EQ(lines[0].state.pen.Color(), RGB(255, 0, 0));

  // 160 pixels for 100 mV: the middle segment at 100, 80, 60, 40, 20 mV.
  const int levels[] = {6, 38, 70, 102, 134};
  const std::vector<RecordingDC::Call> polylines = dc.CallsOf(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 15u);
  for (int sweep = 0; sweep < 5; ++sweep) {
    SCOPED_TRACE(sweep);
    const int y = levels[sweep];
    // Polylines come sweep by sweep, three segments at a time, so sweep 2 starts at index 6.
    const RecordingDC::Call* segments = &polylines[3 * sweep];
    EXPECT_EQ(segments[0].points, (std::vector<POINT>{{4, 166}, {127, 166}}));
    // A segment's polyline begins at the last point of the one before. The vertical jump therefore
    // takes the colour of the segment being entered, and the jump back down is black.
    EXPECT_EQ(segments[1].points, (std::vector<POINT>{{127, 166}, {127, y}, {250, y}}));
    EXPECT_EQ(segments[2].points, (std::vector<POINT>{{250, y}, {250, 166}, {374, 166}}));
    EXPECT_EQ(segments[0].state.pen.Color(), RGB(0, 0, 0));
    EXPECT_EQ(segments[1].state.pen.Color(), RGB(0, 0, 255));
    EXPECT_EQ(segments[2].state.pen.Color(), RGB(0, 0, 0));
  }
  EXPECT_TRUE(dc.CallsOf(Kind::TextOut).empty());
  EXPECT_TRUE(host->boxes.empty());
}

// Without the voltage increment the five sweeps coincide, and 3 polylines remain instead of 15.
TEST(PulsePreview, SweepsThatDoNotDifferAreDrawnOnce) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> iv(VeStimulation::CreateDefault());
  iv->GetSegment(1)->DeltaVIncrement = 0.0;
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, iv.get(), 0.0);
  EXPECT_EQ(dc.CallsOf(Kind::Polyline).size(), 3u);
}

// Equal limits would leave no range to scale by, so the axis is widened to 1 mV, from -1 to 0. At
// 160 pixels per mV, 0 mV lands at 166 - 160 = 6.
TEST(PulsePreview, AllVoltagesZeroLieAlongTheTop) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> flat = OneSegment(VeStimSegment::CONSTANT, 0.0, 1.0);
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, flat.get(), 0.0);
  EXPECT_EQ(preview.YMin, -1.0);
  EXPECT_EQ(preview.YMax, 0.0);
  // 0 mV is 160 pixels above -1 mV.
  EXPECT_EQ(dc.CallsOf(Kind::Polyline).at(0).points, (std::vector<POINT>{{4, 6}, {374, 6}}));
}

TEST(PulsePreview, RampRisesFromTheEndOfTheSegmentBefore) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> stim = OneSegment(VeStimSegment::CONSTANT, -50.0, 1.0);
  auto* ramp = new VeStimSegment;
  ramp->Class = VeStimSegment::RAMP;
  ramp->Voltage = 50.0;
  ramp->Duration = 1.0;
  stim->AddSegment(ramp);
  // Makes the ramp the relevant segment, which is why it is expected in blue.
  stim->RelXSeg = 1;
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, stim.get(), 0.0);
  // 20 points over 370 pixels, 1.6 pixels per mV from -50 mV.
  const std::vector<RecordingDC::Call> polylines = dc.CallsOf(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 2u);
  // The border after 10 of 20 points is at 4 + 185 = 189. The ramp climbs 100 mV, or 160 pixels,
  // and points on one straight line are merged into its two ends.
  EXPECT_EQ(polylines[0].points, (std::vector<POINT>{{4, 166}, {189, 166}}));
  EXPECT_EQ(polylines[1].points, (std::vector<POINT>{{189, 166}, {374, 6}}));
  EXPECT_EQ(polylines[1].state.pen.Color(), RGB(0, 0, 255));
}

TEST(PulsePreview, SineOfFrequencyZeroIsAFlatLineAtItsVoltage) {
  ScopedScriptedServices host;
  // For a sine, Voltage is the middle level, DeltaVFactor the amplitude and DeltaTFactor the
  // frequency.
  std::unique_ptr<VeStimulation> sine = OneSegment(VeStimSegment::SINE, 20.0, 1.0);
  sine->GetSegment(0)->DeltaVFactor = 5.0;
  sine->GetSegment(0)->DeltaTFactor = 0.0;
  // Over two sweeps the axis takes in the amplitude.
  sine->NumberSweeps = 2;
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, sine.get(), 0.0);
  // The axis runs from 0 to 25 mV: 20 mV lies 128 pixels up.
  const std::vector<RecordingDC::Call> polylines = dc.CallsOf(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  // Ten samples and the starting point. Unlike a constant segment, the sine keeps its points even
  // when they form a straight line.
  ASSERT_EQ(polylines[0].points.size(), 11u);
  for (const POINT& p : polylines[0].points) EXPECT_EQ(p.y, 38);
}

// A sine of 1e12 ms at 0.001 ms asks for more samples than an int counts;
// the preview draws it from a bounded number of them, across the whole
// width and between both peaks.
TEST(PulsePreview, AnEndlessSineIsDrawnFromABoundedNumberOfSamples) {
  ScopedScriptedServices host;
  std::unique_ptr<VeStimulation> sine = OneSegment(VeStimSegment::SINE, 20.0, 1e12);
  sine->SampleInterval = 0.001;
  sine->GetSegment(0)->DeltaVFactor = 5.0;
  sine->GetSegment(0)->DeltaTFactor = 1.0;
  sine->NumberSweeps = 2;
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, sine.get(), 0.0);
  // 1e12 ms at 0.001 ms would be 1e15 points, so the count stops at the largest int instead of
  // overflowing.
  EXPECT_EQ(preview.NPoints, 2147483647);
  // The limits start beyond any possible coordinate, so the first point found replaces them.
  int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
  for (const RecordingDC::Call& call : dc.calls) {
    // The solid pen picks out the curve; the dotted zero line would distort the limits.
    if (call.kind != Kind::LineTo || call.state.pen.Style() != PS_SOLID) continue;
    for (const POINT& p : call.points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  EXPECT_LE(dc.calls.size(), 4000u);
  EXPECT_LE(left, 5);
  EXPECT_EQ(right, 374);
  // 15 and 25 mV on the axis of the drawing.
  const auto row = [&](double v) { return 166 - static_cast<int>((v - preview.YMin) * preview.YScale); };
  EXPECT_NEAR(top, row(25.0), 1);
  EXPECT_NEAR(bottom, row(15.0), 1);
}

// A wave of many samples is drawn as the decimated polyline of all its points,
// although the preview keeps only what the column drawing uses.
TEST(PulsePreview, LongWaveIsDrawnByPixelColumns) {
  ScopedScriptedServices host;
  constexpr int n = 200000;
  std::vector<double> samples(n);
  // The remainder term steps through 0, 10 and 20 mV, so neighbouring samples differ strongly.
  // With about 540 samples per pixel, each column has a real vertical spread that careless
  // thinning would lose.
  for (int k = 0; k < n; ++k) samples[k] = 50.0 * std::sin(k * 0.001) + (k % 3) * 10.0;
  std::unique_ptr<VeStimulation> stim = OneSegment(VeStimSegment::WAVE, 0.0, 0.0);
  stim->GetSegment(0)->SetWavePoints(samples.data(), n);
  RecordingDC dc;
  PulsePreview preview;
  preview.DrawStimulation(&dc, kClient, stim.get(), 0.0);
  ASSERT_TRUE(dc.CallsOf(Kind::Polyline).empty());

  std::vector<POINT> points;
  // Rebuilds the full curve as the reference: a starting point at the left edge with the first
  // sample's voltage, then sample k at position k + 1, which makes n + 1 points.
  const double xScale = 370.0 / n;
  const double yScale = 160.0 / (preview.YMax - preview.YMin);
  points.push_back({4, 166 - static_cast<int>((samples[0] - preview.YMin) * yScale)});
  for (int k = 0; k < n; ++k)
    points.push_back({static_cast<int>((k + 1) * xScale) + 4, 166 - static_cast<int>((samples[k] - preview.YMin) * yScale)});
  RecordingDC expected;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  expected.SelectObject(&pen);
  DrawPolylineDecimated(points.data(), static_cast<int>(points.size()), &expected);

  // Leaves out the fill and the dotted zero line, which the reference drawing does not have.
  std::vector<RecordingDC::Call> drawn;
  for (const RecordingDC::Call& call : dc.calls)
    if ((call.kind == Kind::LineTo || call.kind == Kind::MoveTo) && call.state.pen.Style() == PS_SOLID)
      drawn.push_back(call);
  // Equal sizes are required before the loop indexes both lists with the same i.
  ASSERT_EQ(drawn.size(), expected.calls.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_EQ(drawn[i].kind, expected.calls[i].kind) << i;
    ASSERT_EQ(drawn[i].points, expected.calls[i].points) << i;
  }
}

}  // namespace
