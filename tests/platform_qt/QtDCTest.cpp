/*
 * Verifies pixel by pixel that QtDC paints on a QImage by the rules of Windows device contexts:
 * lines leave out their end point, rectangles leave out their right and bottom edges, and text
 * hangs from its top-left corner. Each test draws on a fresh white image inside a block, so that
 * the context is gone before the pixels are read.
 */
#include "platform/qt/QtDC.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;

QImage WhiteImage() {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Whether any pixel of the rectangle (right and bottom outside) differs from white.
bool AnyInk(const QImage& image, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (image.pixel(x, y) != white) return true;
  return false;
}
}  // namespace

TEST(QtDCTest, ADefaultLineIsBlackAndLeavesOutItsEndPoint) {
  QImage image = WhiteImage();
  {
    QtDC dc(&image);
    dc.MoveTo(2, 5);
    dc.LineTo(10, 5);
    dc.MoveTo(20, 2);
    dc.LineTo(20, 12);
  }
  // From 2 to 10 the pixels 2 to 9 are black. White rows above and below show that the line is one
  // pixel wide without smoothing.
  EXPECT_EQ(image.pixel(2, 5), black);
  EXPECT_EQ(image.pixel(9, 5), black);
  EXPECT_EQ(image.pixel(10, 5), white);
  EXPECT_EQ(image.pixel(5, 4), white);
  EXPECT_EQ(image.pixel(5, 6), white);
  EXPECT_EQ(image.pixel(20, 2), black);
  EXPECT_EQ(image.pixel(20, 11), black);
  EXPECT_EQ(image.pixel(20, 12), white);
}

TEST(QtDCTest, RectanglesAreOutlinedInsideTheirEdgesAndFilledWithTheBrush) {
  QImage image = WhiteImage();
  {
    QtDC dc(&image);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.Rectangle(10, 10, 20, 16);
    dc.FillRect({30, 30, 33, 32}, nullptr);
  }
  // The rectangle from (10, 10) to (20, 16) covers x 10 to 19 and y 10 to 15, with its outline
  // inside that area.
  EXPECT_EQ(image.pixel(10, 10), black);
  EXPECT_EQ(image.pixel(19, 15), black);
  EXPECT_EQ(image.pixel(20, 12), white);
  EXPECT_EQ(image.pixel(15, 16), white);
  EXPECT_EQ(image.pixel(15, 13), qRgb(255, 0, 0));
  // FillRect draws no outline, so even its corner has the colour of the selected brush, which the
  // null argument stands for.
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(32, 31), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(33, 31), white);
  EXPECT_EQ(image.pixel(32, 32), white);
}

TEST(QtDCTest, TextSitsBelowAndRightOfItsAnchorOnItsBackground) {
  struct Case {
    int mode;
    QRgb corner;
  };
  for (Case c : {Case{OPAQUE, qRgb(0, 0, 255)}, Case{TRANSPARENT, white}}) {
    QImage image = WhiteImage();
    SIZE extent;
    {
      QtDC dc(&image);
      dc.SetBkColor(RGB(0, 0, 255));
      dc.SetBkMode(c.mode);
      // Measured with the font that draws the text, so the extent can bound the ink below.
      extent = dc.GetTextExtent("Mg");
      dc.TextOut(5, 8, "Mg");
    }
    // The text has to fit with room to spare, or the scans beyond the extent would cover nothing.
    ASSERT_GT(extent.cx, 0);
    ASSERT_LT(5 + extent.cx, image.width());
    ASSERT_LT(8 + extent.cy, image.height());
    // The cell's top-left corner holds no glyph, only the background.
    EXPECT_EQ(image.pixel(5, 8), c.corner);
    // Nothing is drawn above or left of the anchor, nor beyond the extent.
    EXPECT_FALSE(AnyInk(image, 0, 0, image.width(), 8));
    EXPECT_FALSE(AnyInk(image, 0, 0, 5, image.height()));
    EXPECT_FALSE(AnyInk(image, 5 + extent.cx, 0, image.width(), image.height()));
    EXPECT_FALSE(AnyInk(image, 0, 8 + extent.cy, image.width(), image.height()));
    // Pure black occurs neither in the background nor in the blue cell, so one such pixel proves
    // that glyphs were drawn.
    bool blackInk = false;
    for (int y = 8; y < 8 + extent.cy; ++y)
      for (int x = 5; x < 5 + extent.cx; ++x) blackInk = blackInk || image.pixel(x, y) == black;
    EXPECT_TRUE(blackInk);
  }
}
