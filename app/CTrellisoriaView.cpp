/*
 * Connects a plot view to its window: repainting, printing and preview end in OnDraw, which hands
 * the device context to the PlotView. Printing uses the application's one printer, so what is
 * chosen in the print dialog holds for later direct prints and previews too.
 */
#include "app/CTrellisoriaView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/CMainFrame.h"
#include "app/CTrellisoriaApp.h"
#include "app/CTrellisoriaDoc.h"
#include "app/dialogs/WindowRunDialogs.h"
#include "app/transporter/TransportDiag.h"
#include "platform/qt/QtDC.h"
#include "runs/PlotView.h"

CTrellisoriaView::CTrellisoriaView(CTrellisoriaDoc& doc, RunFrame& frame, ProgramState& program, QWidget* parent)
    : BackingImageWidget(parent), doc_(doc), plot_(std::make_unique<PlotView>(*this, doc, frame, program)) {
  setFocusPolicy(Qt::StrongFocus);
  plot_->Dialogs = &GetWindowRunDialogs();
}

CTrellisoriaView::~CTrellisoriaView() = default;

RECT CTrellisoriaView::ClientRect() {
  RECT rect;
  GetClientRect(&rect);
  return rect;
}

void CTrellisoriaView::BindTransportDiag() {
  // Both checks let a view work without an application or main frame; the binding is then skipped.
  if (CTrellisoriaApp* app = CTrellisoriaApp::Instance(); app != nullptr && app->MainFrame() != nullptr)
    app->MainFrame()->CreateTransportDiag().pModel = &doc_.DocModel();
}

void CTrellisoriaView::OnFilePrint() {
  QPrinter& printer = CTrellisoriaApp::Instance()->Printer();
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

void CTrellisoriaView::OnFilePrintDirect() { PrintOn(CTrellisoriaApp::Instance()->Printer()); }

void CTrellisoriaView::OnFilePrintPreview() {
  QPrintPreviewDialog preview(&CTrellisoriaApp::Instance()->Printer(), this);
  // The preview sends paintRequested whenever it needs its pages, with the printer to paint on.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintOn(*printer); });
  preview.exec();
}

void CTrellisoriaView::PrintOn(QPrinter& printer) {
  // The page is begun even when the view draws nothing on it.
  QPainter painter(&printer);
  // dc is declared after the painter it draws with, so it is destroyed first and the painter then
  // ends the page.
  QtDC dc([&painter]() -> QPainter& { return painter; });
  OnDraw(&dc);
}

void CTrellisoriaView::OnDraw(CDC* dc) { plot_->OnDraw(dc); }

bool CTrellisoriaView::KeepsImageOnResize() const { return plot_->CurrentTrace < 1; }

void CTrellisoriaView::keyPressEvent(QKeyEvent* event) {
  // The letter a is not typed into the view in either case.
  if (event->text() == "a" || event->text() == "A") {
    event->accept();
    return;
  }
  BackingImageWidget::keyPressEvent(event);
}
