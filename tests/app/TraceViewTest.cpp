/*
 * Fills one synthetic trace in the running application, selects it by command and counts coloured
 * pixels in the resulting plot. The trace must be filled and the trace items rebuilt before the
 * command is dispatched, and the view is invalidated and updated before its image is read.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"

namespace {

using TraceView = AppFixture;

}  // namespace

TEST_F(TraceView, ChoosingATraceDrawsItsRowsAndIdealisation) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  app->Traces.SetSize(1, true);
  Trace& trace = app->Traces[1];
  const int n = 1500;
  trace.SetSize(n);
  trace.SampleTime = 1e-4;
  trace.Gain = 1e-13;
  trace.Idealised = true;
  for (int i = 0; i < n; ++i) {
    const bool open = (i / 60) % 3 == 1;
    trace.Levels.Data[i] = open ? -8000 : 0;
    // 7919 and 1500 share no factor, so the offsets take each value from -750 to 749 once; the
    // samples stay within -8750 to 749 and fit 16 bits.
    trace.Samples.Data[i] = static_cast<std::int16_t>(trace.Levels.Data[i] + (i * 7919 % 1500) - 750);
  }
  Frame().RebuildTraceItems(0);
  ASSERT_TRUE(Frame().Dispatch(Cmd::General + 1));
  CTrellisoriaView* view = Frame().GetPlotView();
  ASSERT_EQ(view->Plot().CurrentTrace, 1);
  view->Invalidate();
  view->UpdateWindow();
  const QImage& image = view->Image();
  image.save("/tmp/trellisoria_trace_view.png");
  // The zero lines show red where the idealisation (blue) leaves them, at the open events.
  EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), image.width() / 2);
  EXPECT_GT(CountPixels(image, qRgb(0, 0, 255)), image.width());
}
