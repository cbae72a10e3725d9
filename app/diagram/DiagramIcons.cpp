/*
 * Paints the button pictures in code on a transparent pixmap, so no image resource is needed.
 * DiagramButtonIcon picks the drawing by icon number, and the helpers paint on the painter it
 * passes them.
 */
#include "app/diagram/DiagramIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int side = 16;
const QColor ink(40, 40, 40);

// Text is either bold or italic, never both. The painter keeps the font and pen set here, so a
// caller that draws more afterwards must set its own pen again.
void Glyph(QPainter& p, const QString& text, const QColor& color, bool italic) {
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(!italic);
  font.setItalic(italic);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
}

// A small table of values in square brackets.
void Parameters(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.drawLine(2, 2, 2, 13);
  p.drawLine(2, 2, 4, 2);
  p.drawLine(2, 13, 4, 13);
  p.drawLine(13, 2, 13, 13);
  p.drawLine(11, 2, 13, 2);
  p.drawLine(11, 13, 13, 13);
  Glyph(p, "A", QColor(30, 70, 200), false);
}

// A beaker with liquid in it.
void Reservoirs(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(120, 170, 230));
  // With a one-pixel pen the outline reaches one pixel past the given size, to x 12 and y 14,
  // where it meets the beaker's wall and bottom.
  p.drawRect(4, 8, 8, 6);
  p.setBrush(Qt::NoBrush);
  p.drawLine(3, 2, 4, 3);
  p.drawLine(4, 3, 4, 14);
  p.drawLine(4, 14, 12, 14);
  p.drawLine(12, 14, 12, 2);
}

}  // namespace

QIcon DiagramButtonIcon(int icon) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  switch (icon) {
    case 192:
      Parameters(p);
      break;
    case 136:
      Glyph(p, "w", QColor(20, 140, 40), true);
      break;
    case 143:
      Glyph(p, "f", QColor(200, 30, 30), true);
      break;
    // Icon 146 lands here, as does any number without a case.
    default:
      Reservoirs(p);
      break;
  }
  // The painter must let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pixmap);
}
