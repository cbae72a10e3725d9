/*
 * Fills in pens, brushes and fonts and marks them created, which selecting them into a device
 * context requires. Calling a create method again overwrites the earlier values.
 */
#include "platform/GdiObjects.h"

#include "platform/CDC.h"

bool CPen::CreatePen(int style, int width, COLORREF color) {
  created_ = true;
  style_ = style;
  width_ = width;
  color_ = color;
  return true;
}

bool CBrush::CreateSolidBrush(COLORREF color) {
  created_ = true;
  color_ = color;
  return true;
}

bool CFont::CreateFont(int height, int weight, int pitch, const std::string& face) {
  created_ = true;
  height_ = height;
  weight_ = weight;
  pitch_ = pitch;
  face_ = face;
  return true;
}

bool CFont::CreatePointFont(int pointTenths, const std::string& face, CDC* dc) {
  int pixelsPerInch = dc != nullptr ? dc->LogPixelsY() : 96;
  // 720 is 72 points per inch times ten tenths, and adding 360 rounds to nearest: 100 tenths at 96
  // pixels give 9960 / 720 = 13, stored as -13 for character height.
  int pixels = (pointTenths * pixelsPerInch + 360) / 720;
  return CreateFont(-pixels, FW_NORMAL, DEFAULT_PITCH, face);
}
