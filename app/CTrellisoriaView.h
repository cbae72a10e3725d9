#pragma once

#include <memory>

#include "platform/qt/BackingImageWidget.h"
#include "runs/PlotWindow.h"

class CTrellisoriaDoc;
class PlotView;
class ProgramState;
class RunFrame;
class QPrinter;

// The plot view, the upper pane of a document window: the runs draw on its
// backing image through the run state it owns; after an invalidation it
// shows only what OnDraw draws.
class CTrellisoriaView : public BackingImageWidget, public PlotWindow {
  Q_OBJECT

 public:
  CTrellisoriaView(CTrellisoriaDoc& doc, RunFrame& frame, ProgramState& program, QWidget* parent = nullptr);
  ~CTrellisoriaView() override;

  PlotView& Plot() { return *plot_; }
  CTrellisoriaDoc& Document() const { return doc_; }

  RECT ClientRect() override;
  CDC* GetDC() override { return BackingImageWidget::GetDC(); }
  void ReleaseDC(CDC* dc) override { BackingImageWidget::ReleaseDC(dc); }
  void Invalidate() override { BackingImageWidget::Invalidate(); }

  // Gives the transporter dialog this view's model.
  void BindTransportDiag();

  // Print with the print dialog, print on the chosen printer without it, and the preview.
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  // Draws the view's picture on the printer's page.
  void PrintOn(QPrinter& printer);

 protected:
  void OnDraw(CDC* dc) override;
  // The General view keeps the curves of the runs over a resize; a trace is
  // drawn afresh at the new size.
  bool KeepsImageOnResize() const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CTrellisoriaDoc& doc_;
  // The run state of the view; lives as long as the view.
  std::unique_ptr<PlotView> plot_;
};
