#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "core/util/NumberText.h"
#include "platform/qt/QtDC.h"
#include "protocols/RunFrame.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"

namespace {
using GoNoiseRuns = AppFixture;

constexpr int kVarianceMean = 32833;

// Whether column x is black from row top to row bottom.
bool BlackColumn(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if ((image.pixel(x, y) & 0xffffff) != 0) return false;
  return true;
}

// The single-channel current of the example's open state at V.
double OpenCurrent(double V) {
  std::unique_ptr<Model> model = ReadExample(ExamplesFolder() + "/two-state-channel.mod");
  EXPECT_TRUE(model->SetVoltage(V, true));
  return model->EffectiveStates[1].I;
}
}  // namespace

TEST_F(GoNoiseRuns, EachNoiseCommandDrawsOnTheExample) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  CTrellisoriaView* view = Frame().GetPlotView();
  const RECT client = view->ClientRect();
  // Pulse 2 at -20 mV, where the channel relaxes within about 1 ms of the
  // 10 ms that the pulse lasts.
  Frame().Runs().Settings.V2 = -20.0;

  // Ctrl+U: the autocovariance curve in the fifth pen over lags 0..t2 of
  // the axis 0..t0 + t2, from its peak at the top down towards 0 at the bottom.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Autocovariance));
  EXPECT_TRUE(host->boxes.empty());
  {
    const QImage& image = view->Image();
    auto fifthIn = [&image](int x0, int x1, int y0, int y1) {
      return CountPixels(image, qRgb(50, 8, 90), QRect(QPoint(x0, y0), QPoint(x1, y1)));
    };
    const int curveEnd = 10 + 10 * (client.right - 20) / 15;
    EXPECT_GT(fifthIn(10, 20, 8, 40), 0);
    EXPECT_GT(fifthIn(curveEnd + 5, client.right - 11, client.bottom - 11, client.bottom - 9), 0);
    EXPECT_GT(fifthIn(10, curveEnd, 0, client.bottom - 1), curveEnd / 2);
  }

  // Ctrl+N: the frame of the variance plot, from 0 to 1 at 0, t0, t0 + t1
  // and the end of the 25 time units.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
  ASSERT_TRUE(Frame().Dispatch(Cmd::Variance));
  EXPECT_TRUE(host->boxes.empty());
  {
    const QImage& image = view->Image();
    for (double t : {0.0, 5.0, 15.0, 25.0})
      EXPECT_TRUE(BlackColumn(image, static_cast<int>(t * (client.right - 20) / 25.0 + 10), 12, client.bottom - 12))
          << t;
  }

  // Variance-Mean: the fitted parabola in red and the fitted values, those
  // of one channel at V2, written below the first text line.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
  ASSERT_TRUE(Frame().Dispatch(kVarianceMean));
  EXPECT_TRUE(host->boxes.empty());
  const QImage& image = view->Image();
  EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), client.right / 2);
  // The text as a fresh context on a white image writes it.
  QImage expected(image.size(), image.format());
  expected.fill(Qt::white);
  const std::string text = "i = " + NumberText(OpenCurrent(-20.0), 6) + " N = 1.";
  SIZE extent{};
  int top = 0;
  {
    QtDC dc(&expected);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    top = metrics.tmHeight + 1;
    dc.TextOut(10, top, std::string(65, ' '));
    dc.TextOut(10, top, text);
    extent = dc.GetTextExtent(text);
  }
  ASSERT_GT(extent.cx, 0);
  int differing = 0;
  for (int y = top; y < top + extent.cy; ++y)
    for (int x = 10; x < 10 + extent.cx; ++x)
      if (image.pixel(x, y) != expected.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << text;
}
