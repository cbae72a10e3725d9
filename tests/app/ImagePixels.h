#pragma once

#include <QImage>
#include <QRect>

// The pixels of the colour within the rectangle, alpha ignored.
inline int CountPixels(const QImage& image, QRgb colour, const QRect& within) {
  int count = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
  return count;
}

// The pixels of the colour in the whole image, alpha ignored.
inline int CountPixels(const QImage& image, QRgb colour) { return CountPixels(image, colour, image.rect()); }

// The pixels that are not white.
inline int NonWhitePixels(const QImage& image) {
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff) ++drawn;
  return drawn;
}

// Whether a pixel within one pixel of (x, y) is black.
inline bool BlackNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((image.pixel(x + dx, y + dy) & 0xffffff) == 0) return true;
  return false;
}
