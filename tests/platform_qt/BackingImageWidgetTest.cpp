/*
 * Checks the widget that keeps its drawing in an image, and the contexts it hands out for drawing
 * outside OnDraw. Invalidate or a resize followed by UpdateWindow must clear that image and call
 * OnDraw once, and a context obtained earlier must remain usable. The tests read pixels from
 * Image(), so no widget has to be shown, and the scripted services supply the clock and count the
 * pumps.
 */
#include "platform/qt/BackingImageWidget.h"

#include <gtest/gtest.h>

#include "platform/testing/ScriptedServices.h"

namespace {
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;

// Draws a frame line along the top and counts its redraws.
class FramedWidget : public BackingImageWidget {
 public:
  int draws = 0;

 protected:
  void OnDraw(CDC* dc) override {
    ++draws;
    RECT client;
    GetClientRect(&client);
    dc->MoveTo(0, 0);
    dc->LineTo(client.right, 0);
  }
};
}  // namespace

TEST(BackingImageWidgetTest, InvalidateAndResizeClearTheImageAndDrawAfresh) {
  ScopedScriptedServices host;
  FramedWidget widget;
  widget.resize(40, 30);
  widget.UpdateWindow();
  EXPECT_EQ(widget.draws, 1);
  // The line runs to x = 40 and leaves out its end point, so 39 is the last black pixel.
  EXPECT_EQ(widget.Image().pixel(39, 0), black);

  CDC* dc = widget.GetDC();
  dc->MoveTo(5, 10);
  dc->LineTo(5, 20);
  EXPECT_EQ(widget.Image().pixel(5, 15), black);
  // The line at x = 5 did not come from OnDraw, so the redraw must wipe it out for good.
  widget.Invalidate();
  widget.UpdateWindow();
  EXPECT_EQ(widget.draws, 2);
  EXPECT_EQ(widget.Image().pixel(5, 15), white);

  widget.resize(80, 30);
  widget.UpdateWindow();
  EXPECT_EQ(widget.draws, 3);
  EXPECT_EQ(widget.Image().width(), 80);
  EXPECT_EQ(widget.Image().pixel(79, 0), black);
  // The context handed out before the resize draws on the new image.
  dc->MoveTo(60, 10);
  dc->LineTo(60, 20);
  EXPECT_EQ(widget.Image().pixel(60, 15), black);
  widget.ReleaseDC(dc);
}

TEST(BackingImageWidgetTest, DrawingPumpsAtMostEvery50Milliseconds) {
  ScopedScriptedServices host;
  host->clockStep = 0.02;
  FramedWidget widget;
  widget.resize(40, 30);
  CDC* dc = widget.GetDC();
  // The count starts again at each pump: 40 ms is too short, 60 ms is enough. The tenth line, at
  // 200 ms, comes only 20 ms after the last pump.
  for (int i = 0; i < 10; ++i) dc->LineTo(i, 10);
  // 20 ms pass per line: the lines at 60, 120 and 180 ms pump.
  EXPECT_EQ(host->pumpCount, 3);
  widget.ReleaseDC(dc);
}

TEST(BackingImageWidgetTest, ARedrawClearsAllOfTheImageWhateverAContextClipped) {
  ScopedScriptedServices host;
  FramedWidget widget;
  widget.resize(40, 30);
  CDC* dc = widget.GetDC();
  dc->MoveTo(5, 10);
  dc->LineTo(5, 20);
  dc->IntersectClipRect(20, 0, 30, 10);
  dc->MoveTo(25, 2);
  dc->LineTo(25, 8);
  widget.Invalidate();
  widget.UpdateWindow();
  // Clearing within the clip, x 20 to 29 and y 0 to 9, would leave this pixel black, and drawing
  // within it would leave the one at (39, 0) white.
  EXPECT_EQ(widget.Image().pixel(5, 15), white);
  EXPECT_EQ(widget.Image().pixel(39, 0), black);
  widget.ReleaseDC(dc);
}
