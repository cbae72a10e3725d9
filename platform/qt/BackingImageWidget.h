#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/CDC.h"

class QPainter;
class QtDC;

// A window that keeps its picture in an image. Device contexts handed out by
// GetDC draw into the image at any time (also during a long run); a paint
// event shows the image. Invalidating clears the image and lets OnDraw draw
// it afresh at the next paint; so does resizing, unless the window keeps its
// image over a resize. Drawing through a handed-out context lets the
// services pump at most every 50 ms.
class BackingImageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BackingImageWidget(QWidget* parent = nullptr);
  ~BackingImageWidget() override;

  // A device context on the image, owned by the window until ReleaseDC or
  // the window's end.
  CDC* GetDC();
  void ReleaseDC(CDC* dc);

  void GetClientRect(RECT* rect) const;
  // Clears the image and draws it again with OnDraw at the next paint.
  void Invalidate();
  // Carries out a pending redraw now instead of at the next paint.
  void UpdateWindow();

  const QImage& Image();

 protected:
  // Draws the whole picture on a fresh device context over the cleared image.
  virtual void OnDraw(CDC* dc);
  // True where the picture holds more than OnDraw draws: a resize then keeps
  // the image at its place, the part that fits, with white where it grew.
  virtual bool KeepsImageOnResize() const { return false; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPainter& ImagePainter();
  void EndImagePainter();
  QSize ImageSize() const;
  bool NeedsRedraw() const;
  void Redraw();
  void AfterDrawing();

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::vector<std::unique_ptr<QtDC>> dcs_;
  bool redrawPending_ = true;
  // Set while pumping or painting, when drawing must not pump.
  bool holdPump_ = false;
  double lastPump_ = 0.0;
};
