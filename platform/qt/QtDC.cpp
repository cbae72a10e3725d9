/*
 * Carries out the drawing and measuring calls of a CDC with QPainter. The drawing methods take
 * their painter from Prepared, which applies the clip, pen and brush of State() anew each time, so
 * settings left on a shared painter do not matter, and then report through Drawn. Text drawing and
 * measuring both use SelectedFont, which keeps the last font it resolved. The painter comes from
 * the source at each call, or is created once on the device.
 */
#include "platform/qt/QtDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/Latin1.h"

namespace {
// The cell height of the device's own font, that of the system font of the
// platform the layouts were made for, whatever the desktop's font: text
// sized from it (the diagram's lines) keeps the layout's proportions.
constexpr int systemFontCell = 16;

QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

QPen ToQPen(const CPen& pen) {
  QPen qpen(ToQColor(pen.Color()));
  // Widths below 1 are drawn one pixel wide.
  qpen.setWidth(std::max(pen.Width(), 1));
  qpen.setStyle(pen.Style() == PS_DOT ? Qt::DotLine : pen.Style() == PS_DASH ? Qt::DashLine : Qt::SolidLine);
  if (pen.Width() > 1) {
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
  } else {
    // A thin line leaves out its end point.
    qpen.setCapStyle(Qt::FlatCap);
  }
  return qpen;
}

// The rectangle whose one-pixel outline covers left..right-1 and top..bottom-1.
QRect OutlineRect(const RECT& rect) {
  // A one-pixel outline reaches one pixel beyond the QRect's size: for left 10 and right 20 the
  // width is 9, and the outline covers 10 to 19.
  return QRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
}
}  // namespace

QtDC::QtDC(QPaintDevice* device) : device_(device) {}

QtDC::QtDC(std::function<QPainter&()> painterSource) : painterSource_(std::move(painterSource)) {}

QtDC::~QtDC() = default;

int QtDC::LogPixelsY() const {
  // With a painter source, device_ is null until the source is first asked; until then the base
  // class answers.
  if (device_ != nullptr) return device_->logicalDpiY();
  return CDC::LogPixelsY();
}

QPainter& QtDC::Painter() {
  if (painterSource_) {
    QPainter& painter = painterSource_();
    // Refreshed at each call, because the source may hand out a painter on another device.
    device_ = painter.device();
    return painter;
  }
  // Created late because constructing a QPainter begins painting on the device, which takes one
  // painter at a time. A context that only measures never begins one.
  if (!ownPainter_) ownPainter_ = std::make_unique<QPainter>(device_);
  return *ownPainter_;
}

QPaintDevice* QtDC::Device() {
  // Asking for the painter brings device_ up to date.
  if (painterSource_) Painter();
  return device_;
}

QPainter& QtDC::Prepared(bool withPen, bool withBrush) {
  QPainter& painter = Painter();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  const DrawingState& state = State();
  if (state.clip) {
    const RECT& clip = *state.clip;
    painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
  } else {
    painter.setClipping(false);
  }
  painter.setPen(withPen ? ToQPen(state.pen) : QPen(Qt::NoPen));
  painter.setBrush(withBrush ? QBrush(ToQColor(state.brush.Color())) : QBrush(Qt::NoBrush));
  return painter;
}

QFont QtDC::SelectedFont() {
  const CFont& selected = State().font;
  // These four properties are the cache key; a further property used to build the font must be
  // compared here and stored below too.
  if (resolvedFont_ && resolvedFont_->height == selected.Height() && resolvedFont_->weight == selected.Weight() &&
      resolvedFont_->pitch == selected.Pitch() && resolvedFont_->face == selected.Face())
    return resolvedFont_->font;
  QFont font;
  if (!selected.Face().empty()) font.setFamily(FromLatin1(selected.Face()));
  if (selected.Pitch() == FIXED_PITCH) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  // A weight of 0 keeps Qt's default; a positive one is held within 100 to 900, so 1000 becomes
  // 900.
  if (selected.Weight() > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(selected.Weight(), 100, 900)));
  // Outline fonts only: the small bitmap faces draw brackets as bars.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  int height = selected.Height() == 0 ? systemFontCell : selected.Height();
  // A negative height gives the character size itself: -12 sets 12 pixels, with no scaling.
  if (height < 0) {
    font.setPixelSize(-height);
  } else if (height > 0) {
    // A cell height: scale the character size so that the cell fits.
    font.setPixelSize(height);
    int cell = QFontMetrics(font, Device()).height();
    // For a height of 16 whose font measures 20, 16 * 16 / 20 = 12.8 gives 13 pixels. The lower
    // bound of 1 is there because Qt refuses a pixel size of 0.
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
  }
  resolvedFont_ = ResolvedFont{selected.Height(), selected.Weight(), selected.Pitch(), selected.Face(), font};
  return font;
}

void QtDC::Drawn() {
  if (afterDrawing) afterDrawing();
}

void QtDC::DrawLine(POINT from, POINT to) {
  Prepared(true, false).drawLine(from.x, from.y, to.x, to.y);
  Drawn();
}

void QtDC::DrawPolyline(const POINT* points, int count) {
  std::vector<QPoint> qpoints;
  qpoints.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) qpoints.emplace_back(points[i].x, points[i].y);
  Prepared(true, false).drawPolyline(qpoints.data(), count);
  Drawn();
}

void QtDC::DrawRectangle(const RECT& rect) {
  // An empty or inverted rectangle draws nothing and does not call afterDrawing.
  if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
  Prepared(true, true).drawRect(OutlineRect(rect));
  Drawn();
}

void QtDC::DrawEllipse(const RECT& rect) {
  if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
  Prepared(true, true).drawEllipse(OutlineRect(rect));
  Drawn();
}

void QtDC::DrawFill(const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  Prepared(false, false).fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
  Drawn();
}

void QtDC::DrawText(POINT topLeft, const std::string& text) {
  const DrawingState& state = State();
  QPainter& painter = Prepared(false, false);
  QFont font = SelectedFont();
  painter.setFont(font);
  // Read after setFont, since the metrics are those of the painter's current font.
  QFontMetrics metrics = painter.fontMetrics();
  QString shown = FromLatin1(text);
  // The background is filled before the text is drawn, or it would cover it.
  if (state.bkMode == OPAQUE) {
    painter.fillRect(QRect(topLeft.x, topLeft.y, metrics.horizontalAdvance(shown), metrics.height()),
                     ToQColor(state.bkColor));
  }
  // Prepared left the painter without a pen, and QPainter draws text in the pen's colour.
  painter.setPen(ToQColor(state.textColor));
  // Qt places text by its baseline, so the ascent is added: top 10 and ascent 12 give a baseline
  // at 22.
  painter.drawText(topLeft.x, topLeft.y + metrics.ascent(), shown);
  Drawn();
}

SIZE QtDC::MeasureText(const std::string& text) {
  // Uses the same font and the same advance and height as DrawText, so the size describes the box
  // that opaque text fills.
  QFontMetrics metrics(SelectedFont(), Device());
  return {metrics.horizontalAdvance(FromLatin1(text)), metrics.height()};
}

TEXTMETRIC QtDC::MeasureFont() {
  QFont font = SelectedFont();
  QFontMetrics metrics(font, Device());
  TEXTMETRIC result;
  result.tmHeight = metrics.height();
  result.tmAscent = metrics.ascent();
  result.tmDescent = metrics.descent();
  // pixelSize() is -1 for a font sized in points; the cell height then stands in and the internal
  // leading comes out as 0.
  int characterHeight = font.pixelSize() > 0 ? font.pixelSize() : result.tmHeight;
  // The part of the cell above the character size: a cell of 16 with 13-pixel characters gives 3.
  // A cell smaller than the characters gives 0, not a negative leading.
  result.tmInternalLeading = std::max(0, result.tmHeight - characterHeight);
  result.tmExternalLeading = std::max(0, metrics.leading());
  result.tmAveCharWidth = metrics.averageCharWidth();
  result.tmMaxCharWidth = metrics.maxWidth();
  return result;
}
