/*
 * Lets the view draw a trace through OnDraw into a recording device context and compares the
 * lines, polylines and labels with pixels worked out by hand. The fixture owns the trace list that
 * the view points to and fixes the window size, the gain and the filter setting, on which these
 * numbers rest.
 */
#include <gtest/gtest.h>

#include "tests/runs/PlotFakes.h"

namespace {

struct DrawTraceFixture : PlotViewFixture {
  TraceArray traces;
  DrawTraceFixture() {
    view.Traces = &traces;
    window.client = {0, 0, 100, 400};
    Settings().FilterFreq = 0;
    Settings().DisplayGain = 1.0;
  }
  Trace& Add(int n) {
    traces.SetSize(traces.Count + 1, true);
    // The list counts from 1, so after the resize Count is the index of the new trace.
    Trace& t = traces[traces.Count];
    t.SetSize(n);
    t.SampleTime = 1e-4;
    t.Gain = 1e-13;
    for (int i = 0; i < n; ++i) t.Samples.Data[i] = static_cast<std::int16_t>(i % 2 ? -16384 : 0);
    view.CurrentTrace = traces.Count;
    return t;
  }
};

}  // namespace

TEST(DrawTraceTest, RowsLabelsAndTheIdealisationInBlue) {
  DrawTraceFixture f;
  Trace& t = f.Add(150);  // 150 samples over 101 pixel columns: two rows of 75
  t.Idealised = true;
  for (int i = 0; i < 150; ++i) t.Levels.Data[i] = -100;
  RecordingDC dc;
  f.view.OnDraw(&dc);
  const auto lines = dc.CallsOf(RecordingDC::Kind::LineTo);
  ASSERT_EQ(lines.size(), 6u);
  // Row 0 centred at 100, half height 100; x scale 100/75 gives width 100.
  EXPECT_EQ(lines[0].points[1].x, 100);
  EXPECT_EQ(lines[0].points[1].y, 100);
  EXPECT_EQ(lines[0].state.pen.Color(), RGB(255, 0, 0));
  EXPECT_EQ(lines[1].points[1].y, 0);
  EXPECT_EQ(lines[2].points[1].y, 200);
  EXPECT_EQ(lines[2].state.pen.Width(), 2);
  EXPECT_EQ(lines[3].points[1].y, 300);
  const auto polylines = dc.CallsOf(RecordingDC::Kind::Polyline);
  ASSERT_EQ(polylines.size(), 4u);
  // y scale -0.9 x 400 / 65536 / 2: -16384 sits 45 pixels below the centre (y grows downwards).
  EXPECT_EQ(polylines[0].points[1].y, 100 + 45);
  // The second sample lies at 100 / 75 = 1.33 pixels, which is cut to 1.
  EXPECT_EQ(polylines[0].points[1].x, 1);
  EXPECT_EQ(polylines[2].state.pen.Color(), RGB(0, 0, 255));
  // The level of -100 comes to 0.27 pixels, which the cast cuts to 0, so the line lies on the
  // centre of row 1.
  EXPECT_EQ(polylines[3].points[0].y, 300 + static_cast<int>(-100 * (-0.9 * 400 / 65536.0 / 2)));
  const auto texts = dc.CallsOf(RecordingDC::Kind::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "NP =150");
  EXPECT_EQ(texts[0].points[0].y, 60);
  // One row of 75 samples at 1e-4 s lasts 7.5e-3 s.
  EXPECT_EQ(texts[1].text, "7.5e-003 sec");
}

TEST(DrawTraceTest, EmptyTracesAndTheGeneralViewDrawNoTrace) {
  DrawTraceFixture f;
  f.Add(0);
  RecordingDC dc;
  f.view.OnDraw(&dc);
  EXPECT_TRUE(dc.CallsOf(RecordingDC::Kind::Polyline).empty());
  f.view.CurrentTrace = 2;  // beyond the list
  f.view.OnDraw(&dc);
  // Both draws went to the same context, so this also shows that the empty trace left no call of
  // another kind.
  EXPECT_TRUE(dc.calls.empty());
}
