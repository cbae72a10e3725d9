/*
 * Paints the tool-bar and program icons in code, with no image files. ToolBarIcon looks up a
 * drawing function by slot and runs it on a transparent pixmap; those functions share the small
 * helpers for pages, axes, curves, letters and arrows. Helpers leave their pen and brush set on
 * the painter, so the order of calls matters and a drawing sets what it needs before each shape.
 * ProgramIcon stands apart and paints one picture at three sizes.
 */
#include "app/ToolBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {
// The drawing functions use absolute pixel coordinates fitted to this size, so changing it means
// redrawing the icons.
constexpr int kWidth = 16;
constexpr int kHeight = 15;

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 240);
const QColor kRed(200, 30, 30);
const QColor kGreen(20, 140, 40);
const QColor kBlue(30, 70, 200);
const QColor kYellow(230, 190, 60);

// A sheet with its top right corner cut off by 3 pixels. Coordinates ending in .5 centre a
// one-pixel line on a pixel row, which keeps it sharp under antialiasing.
void Page(QPainter& p, QRectF r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.drawPath(path);
}

void Axes(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(1.5, 1), QPointF(1.5, 13.5));
  p.drawLine(QPointF(1.5, 13.5), QPointF(15, 13.5));
}

// y = f(x) over the plot area, x and f in 0..1.
template <typename F>
void Curve(QPainter& p, const QColor& color, F f) {
  QPainterPath path;
  for (int k = 0; k <= 24; ++k) {
    double x = k / 24.0;
    // Maps x to 3..15 and f to 12..2; the subtraction is needed because y grows downwards, so f =
    // 1 lands at the top, y = 2.
    QPointF point(3 + 12 * x, 12 - 10 * f(x));
    if (k == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  p.setPen(QPen(color, 1.3));
  // Without this, a brush left by an earlier shape would fill the area under the open curve.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void Letter(QPainter& p, const QString& text, const QColor& color, QRectF box) {
  QFont font = p.font();
  // A pixel size, unlike a point size, keeps the letter fitted to the bitmap at every screen
  // resolution.
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(color);
  p.drawText(box, Qt::AlignCenter, text);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
  p.setPen(QPen(color, 1.6));
  p.drawLine(from, to);
  QPointF d = to - from;
  double length = std::hypot(d.x(), d.y());
  // u points along the arrow and n across it, giving a head 3.5 long and 5 wide. From (1, 7.5) to
  // (10, 7.5) the corners are (10, 7.5), (6.5, 10) and (6.5, 5). The two ends must differ, since
  // length is a divisor.
  QPointF u = d / length, n(-u.y(), u.x());
  QPolygonF head({to, to - 3.5 * u + 2.5 * n, to - 3.5 * u - 2.5 * n});
  p.setBrush(color);
  p.setPen(Qt::NoPen);
  p.drawPolygon(head);
}

void DrawNew(QPainter& p) { Page(p, QRectF(3.5, 1.5, 9, 12)); }

void DrawOpen(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kYellow);
  p.drawRect(QRectF(1.5, 4.5, 12, 8));
  p.setBrush(kYellow.lighter(120));
  p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15, 7.5), QPointF(13.5, 12.5), QPointF(1.5, 12.5)}));
  Arrow(p, QPointF(8, 5), QPointF(12, 1.5), kGreen);
}

void DrawSave(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kBlue);
  p.drawRect(QRectF(1.5, 1.5, 12, 12));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 1.5, 6, 5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(4.5, 9.5, 6, 4));
}

void DrawAbout(QPainter& p) {
  p.setPen(QPen(kBlue, 1));
  p.setBrush(QColor(220, 230, 255));
  p.drawEllipse(QRectF(1.5, 1, 13, 13));
  Letter(p, "?", kBlue, QRectF(0, 0, kWidth, kHeight));
}

void DrawCut(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(5, 1), QPointF(10, 9));
  p.drawLine(QPointF(11, 1), QPointF(6, 9));
  p.drawEllipse(QRectF(2.5, 9, 4, 4));
  p.drawEllipse(QRectF(9.5, 9, 4, 4));
}

void DrawCopy(QPainter& p) {
  Page(p, QRectF(1.5, 1.5, 8, 9));
  // Painted second so that it covers part of the first sheet.
  Page(p, QRectF(6.5, 4.5, 8, 9));
}

void DrawPaste(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(180, 130, 70));
  p.drawRect(QRectF(1.5, 2.5, 10, 11));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(4.5, 1.5, 4, 2));
  Page(p, QRectF(7.5, 5.5, 7, 8));
}

void DrawTimeCourse(QPainter& p) {
  Axes(p);
  Curve(p, kRed, [](double x) { return std::exp(-5 * x); });
}

void DrawSteadyState(QPainter& p) {
  Axes(p);
  // An S-shaped rise whose midpoint, x = 0.5, falls at pixel (9, 7).
  Curve(p, kBlue, [](double x) { return 1 / (1 + std::exp(-12 * (x - 0.5))); });
}

void DrawSimulate(QPainter& p) {
  Axes(p);
  QPainterPath path;
  const int levels[] = {0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1};
  path.moveTo(3, 11);
  // Each level takes one pixel of width: a vertical step at 3 + k when the level changes, then a
  // horizontal piece. The loop count must match the length of levels.
  for (int k = 0; k < 12; ++k) {
    double y = levels[k] ? 4 : 11;
    path.lineTo(3 + k, y);
    path.lineTo(4 + k, y);
  }
  p.setPen(QPen(kGreen, 1));
  p.drawPath(path);
}

void DrawClear(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 1.5, 13, 12));
  p.setPen(QPen(kRed, 1.8));
  p.drawLine(QPointF(4, 4), QPointF(12, 11));
  p.drawLine(QPointF(12, 4), QPointF(4, 11));
}

void DrawDwellTimeHistogram(QPainter& p) {
  Axes(p);
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(kBlue.lighter(140));
  const double heights[] = {10, 7, 5, 3.5, 2.5, 1.5};
  // Bars stand on y = 13, just above the axis; the first spans 3 to 13 in height and the last ends
  // at x = 15.
  for (int k = 0; k < 6; ++k) p.drawRect(QRectF(3 + 2 * k, 13 - heights[k], 2, heights[k]));
}

void DrawVaryTimeCourse(QPainter& p) {
  Axes(p);
  const QColor colors[] = {kRed, kGreen, kBlue};
  for (int k = 0; k < 3; ++k) {
    // Rates 2, 5 and 8, so each curve falls faster than the one before.
    double rate = 2.0 + 3.0 * k;
    Curve(p, colors[k], [rate](double x) { return std::exp(-rate * x); });
  }
}

void DrawVarySteadyState(QPainter& p) {
  Axes(p);
  const QColor colors[] = {kRed, kGreen, kBlue};
  for (int k = 0; k < 3; ++k) {
    // Midpoints 0.3, 0.5 and 0.7 shift the same curve to the right.
    double mid = 0.3 + 0.2 * k;
    Curve(p, colors[k], [mid](double x) { return 1 / (1 + std::exp(-14 * (x - mid))); });
  }
}

void DrawEditArray(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 1.5, 13, 12));
  for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 13.5));
  p.setPen(QPen(kRed, 1));
  // These heights are the middles of the four rows that the lines above cut out.
  for (double y : {3.0, 6.0, 9.0, 12.0}) p.drawLine(QPointF(8, y), QPointF(13, y));
}

void DrawEditParams(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  for (double y : {3.5, 7.5, 11.5}) p.drawLine(QPointF(2, y), QPointF(14, y));
  p.setBrush(kBlue);
  const double knobs[] = {5, 10, 7};
  // Each knob is centred on its line: for k = 1 it spans y 5.5 to 9.5 around the line at 7.5.
  for (int k = 0; k < 3; ++k) p.drawRect(QRectF(knobs[k] - 1.5, 1.5 + 4 * k, 3, 4));
}

void DrawEditShowRates(QPainter& p) {
  Axes(p);
  Curve(p, kRed, [](double x) { return 0.1 + 0.8 * x; });
  // Mirrors the first line, so the two cross in the middle at pixel (9, 7).
  Curve(p, kBlue, [](double x) { return 0.9 - 0.8 * x; });
}

void DrawLoadParams(QPainter& p) {
  Page(p, QRectF(5.5, 1.5, 9, 12));
  Arrow(p, QPointF(1, 7.5), QPointF(10, 7.5), kGreen);
}

void DrawSaveParams(QPainter& p) {
  Page(p, QRectF(1.5, 1.5, 9, 12));
  Arrow(p, QPointF(6, 7.5), QPointF(15, 7.5), kRed);
}

using Drawer = void (*)(QPainter&);
// The position in this table is the tool-bar slot, so the order must agree with the toolBarSlot
// values of the commands, and the 19 entries with ToolBarButtons.
constexpr Drawer kDrawers[] = {DrawNew,          DrawOpen,           DrawSave,
                               DrawAbout,        DrawCut,            DrawCopy,
                               DrawPaste,        DrawTimeCourse,     DrawSteadyState,
                               DrawSimulate,     DrawClear,          DrawDwellTimeHistogram,
                               DrawVaryTimeCourse, DrawVarySteadyState, DrawEditArray,
                               DrawEditParams,   DrawEditShowRates,  DrawLoadParams,
                               DrawSaveParams};
}  // namespace

QIcon ToolBarIcon(int slot) {
  QPixmap pixmap(kWidth, kHeight);
  // A new pixmap has undefined contents; the fill also means that a slot outside the table, such
  // as -1, yields a blank icon.
  pixmap.fill(Qt::transparent);
  if (slot >= 0 && slot < static_cast<int>(std::size(kDrawers))) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    kDrawers[slot](painter);
  }
  return QIcon(pixmap);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a 32 by 32 grid; at size 48 the factor 1.5 moves centre (8, 24)
    // to (12, 36) and makes the radius 9.
    p.scale(size / 32.0, size / 32.0);
    // Three states joined by transitions.
    const QPointF centres[] = {{8, 24}, {24, 24}, {16, 9}};
    p.setPen(QPen(kInk, 2));
    // The remainder joins the last centre back to the first. The circles are painted afterwards
    // and cover the line ends.
    for (int a = 0; a < 3; ++a) p.drawLine(centres[a], centres[(a + 1) % 3]);
    const QColor fills[] = {kRed, kBlue, kGreen};
    for (int a = 0; a < 3; ++a) {
      p.setBrush(fills[a]);
      p.drawEllipse(centres[a], 6, 6);
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}
