#pragma once

#include <QFont>
#include <QRect>

// Dialog templates place controls in dialog units: a quarter of the
// template font's average character width horizontally, an eighth of its
// height vertically.
class DialogUnits {
 public:
  // The templates' font, "MS Sans Serif" of 8 points, as the desktop substitutes it.
  static QFont TemplateFont();

  explicit DialogUnits(const QFont& font = TemplateFont());

  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(int x, int y, int width, int height) const;

 private:
  int baseX_;
  int baseY_;
};
