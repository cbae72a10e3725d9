/*
 * Keeps a widget's picture in image_ and copies it to the screen on paint events. Drawing reaches
 * the image through ImagePainter, which first fits the image to the widget and opens a painter on
 * demand. Redraw clears the image and runs OnDraw, while drawing through contexts from GetDC ends
 * in AfterDrawing, which schedules a paint and sometimes pumps events. The flags redrawPending_
 * and holdPump_ link these paths.
 */
#include "platform/qt/BackingImageWidget.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "platform/Services.h"
#include "platform/qt/QtDC.h"

namespace {
constexpr double pumpInterval = 0.05;
}

BackingImageWidget::BackingImageWidget(QWidget* parent) : QWidget(parent) {
  // Tells Qt not to erase the background first, as paintEvent covers the whole exposed area from
  // the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  lastPump_ = GetServices().MonotonicSeconds();
}

BackingImageWidget::~BackingImageWidget() {
  // The contexts reach the painter through this object, so they go first; the painter then ends
  // while image_ still exists.
  dcs_.clear();
  EndImagePainter();
}

CDC* BackingImageWidget::GetDC() {
  // The context gets a callback, not a painter, because painter_ is destroyed at each paint and
  // whenever the image is replaced.
  auto dc = std::make_unique<QtDC>([this]() -> QPainter& { return ImagePainter(); });
  dc->afterDrawing = [this] { AfterDrawing(); };
  dcs_.push_back(std::move(dc));
  return dcs_.back().get();
}

void BackingImageWidget::ReleaseDC(CDC* dc) {
  std::erase_if(dcs_, [dc](const std::unique_ptr<QtDC>& owned) { return owned.get() == dc; });
}

void BackingImageWidget::GetClientRect(RECT* rect) const { *rect = {0, 0, width(), height()}; }

void BackingImageWidget::Invalidate() {
  redrawPending_ = true;
  update();
}

void BackingImageWidget::UpdateWindow() {
  if (NeedsRedraw()) Redraw();
  update();
}

const QImage& BackingImageWidget::Image() {
  // Called for its side effect of fitting the image to the widget. A pending redraw is not carried
  // out here.
  ImagePainter();
  EndImagePainter();
  return image_;
}

void BackingImageWidget::OnDraw(CDC*) {}

QPainter& BackingImageWidget::ImagePainter() {
  if (image_.size() != ImageSize()) {
    // A painter must not outlive the image it draws on, and image_ is about to be replaced.
    EndImagePainter();
    QImage resized(ImageSize(), QImage::Format_RGB32);
    // Gives the image the widget's resolution: 96 dots per inch become 3780 per metre.
    resized.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    resized.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    resized.fill(Qt::white);
    if (KeepsImageOnResize() && !image_.isNull()) {
      QPainter(&resized).drawImage(0, 0, image_);
    } else {
      // A widget resized while hidden sees no resize event.
      redrawPending_ = true;
    }
    image_ = std::move(resized);
  }
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  return *painter_;
}

void BackingImageWidget::EndImagePainter() { painter_.reset(); }

QSize BackingImageWidget::ImageSize() const { return QSize(std::max(width(), 1), std::max(height(), 1)); }

bool BackingImageWidget::NeedsRedraw() const {
  // The size test catches a resize that ImagePainter has not yet handled.
  return redrawPending_ || (image_.size() != ImageSize() && !KeepsImageOnResize());
}

void BackingImageWidget::Redraw() {
  // The painter may still hold the clip of a handed-out context.
  QPainter& painter = ImagePainter();
  painter.setClipping(false);
  painter.fillRect(rect(), Qt::white);
  // Cleared after ImagePainter, which may set it, and before OnDraw, so an Invalidate made while
  // drawing stays pending.
  redrawPending_ = false;
  QtDC dc([this]() -> QPainter& { return ImagePainter(); });
  // No events are processed in the middle of a paint.
  bool held = std::exchange(holdPump_, true);
  OnDraw(&dc);
  // Restores the earlier value, not false, since this redraw may itself run inside a pump.
  holdPump_ = held;
}

void BackingImageWidget::AfterDrawing() {
  update();
  if (holdPump_) return;
  double now = GetServices().MonotonicSeconds();
  // With the last pump at 10.00 s, drawing at 10.03 s returns here and drawing at 10.06 s pumps.
  if (now - lastPump_ < pumpInterval) return;
  lastPump_ = now;
  holdPump_ = true;
  // Pumping may run code that deletes this widget; the pointer then turns null and the member is
  // left untouched.
  QPointer<BackingImageWidget> alive(this);
  GetServices().Pump();
  if (alive) holdPump_ = false;
}

void BackingImageWidget::paintEvent(QPaintEvent* event) {
  // Brings the image to the window's size first.
  ImagePainter();
  if (NeedsRedraw()) Redraw();
  // Ends drawing on the image before another painter reads it.
  EndImagePainter();
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
}

void BackingImageWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (KeepsImageOnResize()) {
    // The image is refitted, with its old content, when the paint event calls ImagePainter.
    update();
  } else {
    Invalidate();
  }
}
