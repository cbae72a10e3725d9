#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CDC.h"

class QPainter;
class QPaintDevice;

// A device context that paints with QPainter, without antialiasing.
class QtDC : public CDC {
 public:
  // Paints on the device (an image, a widget in its paint event, a printer)
  // with a painter of its own, begun at the first drawing and ended with
  // the context.
  explicit QtDC(QPaintDevice* device);
  // Paints with the painter the source hands out at each call; the context
  // sets its own pen, brush, font and clip on it every time.
  explicit QtDC(std::function<QPainter&()> painterSource);
  ~QtDC() override;

  int LogPixelsY() const override;

  // Called after every drawing call.
  std::function<void()> afterDrawing;

 protected:
  void DrawLine(POINT from, POINT to) override;
  void DrawPolyline(const POINT* points, int count) override;
  void DrawRectangle(const RECT& rect) override;
  void DrawEllipse(const RECT& rect) override;
  void DrawFill(const RECT& rect, COLORREF color) override;
  void DrawText(POINT topLeft, const std::string& text) override;
  SIZE MeasureText(const std::string& text) override;
  TEXTMETRIC MeasureFont() override;

 private:
  QPainter& Painter();
  QPaintDevice* Device();
  // The painter with the context's clip and, as asked, its pen and brush.
  QPainter& Prepared(bool withPen, bool withBrush);
  QFont SelectedFont();
  void Drawn();

  // The font last resolved for a font description, reused while the
  // description stays the same (resolving one costs a metrics query).
  struct ResolvedFont {
    int height = 0;
    int weight = 0;
    int pitch = 0;
    std::string face;
    QFont font;
  };
  std::optional<ResolvedFont> resolvedFont_;

  QPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> ownPainter_;
  std::function<QPainter&()> painterSource_;
};
