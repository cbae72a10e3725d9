/*
 * Builds a document's window from a plot view and a diagram pane, and forwards menu commands to
 * the plot reached through the document. Runs such as Time Course are handed to the two-pass
 * helpers as callbacks, while the other commands call the plot directly. Closing goes through
 * closeEvent, which may refuse, and then the destructor, which detaches the view and reports to
 * DocumentManager. The going_ flag links the two steps and takes the window out of the manager's
 * window lists.
 */
#include "app/Splitt.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>

#include "app/CMainFrame.h"
#include "app/CTrellisoriaApp.h"
#include "app/CTrellisoriaDoc.h"
#include "app/CTrellisoriaView.h"
#include "app/DocumentManager.h"
#include "app/diagram/EditStates.h"
#include "app/dialogs/SettingsDialogs.h"
#include "core/model/IntegrationState.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/TwoPass.h"

namespace {
constexpr QSize firstSize(640, 480);
}  // namespace

Splitt::Splitt(CMainFrame& frame, DocumentManager& documents, CTrellisoriaDoc& doc)
    : QMdiSubWindow(nullptr), frame_(frame), documents_(documents), doc_(doc) {
  // An accepted close thereby destroys the window, and the destructor is what lets the document
  // go.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(frame.windowIcon());
  Splitter = new QSplitter(Qt::Vertical, this);
  view_ = new CTrellisoriaView(doc, frame.Runs(), frame.Program(), Splitter);
  view_->Plot().Traces = &frame.App().Traces;
  diagram_ = new EditStates(doc, frame.Runs(), Splitter);
  // The order of adding fixes the pane indexes FocusPane steps through: 0 for the plot view, 1 for
  // the diagram.
  Splitter->addWidget(view_);
  Splitter->addWidget(diagram_);
  Splitter->setChildrenCollapsible(false);
  // Half the height for each pane, whatever the window's size when it is first laid out.
  Splitter->setSizes({1, 1});
  setWidget(Splitter);
  // Ctrl+W belongs to Write Timecourse to TixFile; the window's own Close keeps Ctrl+F4.
  if (QMenu* menu = systemMenu())
    for (QAction* action : menu->actions())
      if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  doc.AddView(view_);
  resize(firstSize);
}

// WindowDestroyed comes last because it may delete the document, which RemoveView still needs. The
// flag is set first so that the manager does not count this window among the remaining ones.
Splitt::~Splitt() {
  going_ = true;
  doc_.RemoveView(view_);
  delete view_;
  view_ = nullptr;
  documents_.WindowDestroyed(*this);
}

QSize Splitt::sizeHint() const {
  QMdiArea* area = mdiArea();
  if (area == nullptr) return firstSize;
  const QSize room = area->viewport()->size();
  // An area of 1200 by 900 gives 800 by 600; one of 600 by 400 first gives 640 by 480 and is then
  // cut to 600 by 400.
  return firstSize.expandedTo(QSize(room.width() * 2 / 3, room.height() * 2 / 3)).boundedTo(room);
}

CTrellisoriaView* Splitt::GetPlotView() const { return doc_.pView; }

QWidget* Splitt::DiagramPane() const { return diagram_; }

EditStates* Splitt::GetStatesView() const {
  // Climbs from the first window's plot view through its parents to the Splitt that holds it. With
  // no view the loop does not run and the message appears.
  for (QObject* o = doc_.pView; o != nullptr; o = o->parent())
    if (auto* first = qobject_cast<Splitt*>(o)) return first->OwnStatesView();
  GetServices().MessageBox({"pos = NULL, after 1st", "Sorry", MessageButtons::Ok, MessageIcon::None, true});
  return nullptr;
}

void Splitt::UpdateTraceMenu() {
  CTrellisoriaView* view = GetPlotView();
  frame_.RebuildTraceItems(view->Plot().CurrentTrace);
  view->Invalidate();
}

void Splitt::OnActivated() {
  // Tolerates a document without a view; the command handlers below use GetPlotView() unchecked
  // and need one.
  if (CTrellisoriaView* view = GetPlotView()) view->BindTransportDiag();
}

void Splitt::OnClear() { GetPlotView()->Plot().ClearWindow(); }

void Splitt::OnSteadyState() {
  PlotView& plot = GetPlotView()->Plot();
  RunTwoPassCopyingResultText(plot, frame_.Runs(), [&plot] { plot.SteadyState(); });
}

void Splitt::OnTimeCourse() {
  PlotView& plot = GetPlotView()->Plot();
  RunTwoPass(plot, frame_.Runs().Settings, [&plot](bool) {
    plot.TimeCourse();
    return true;
  });
}

void Splitt::OnExecutePgf() {
  PlotView& plot = GetPlotView()->Plot();
  RunTwoPass(plot, frame_.Runs().Settings, [&plot](bool) {
    plot.ExecutePgf();
    return true;
  });
}

void Splitt::OnExecutePgfWithRsCm() {
  CTrellisoriaView* view = GetPlotView();
  PlotView& plot = view->Plot();
  ResetLeakFunctionWarning();
  plot.ResetScanRange();
  // Declining the dialog ends the command before any pass, but the warning and scan range have
  // already been reset.
  if (!EditRsCm(view, frame_.Runs().Settings)) return;
  RunTwoPass(plot, frame_.Runs().Settings, [&plot](bool) {
    plot.ExecutePgfWithRsCm(false);
    return true;
  });
}

void Splitt::OnWriteLastVantrelStimulation() { GetPlotView()->Plot().WriteLastVantrelStimulation(); }

void Splitt::OnShowData() { GetPlotView()->Plot().ShowData(); }

void Splitt::OnCalcFit() { GetPlotView()->Plot().CalcFit(); }

void Splitt::OnFit() { GetPlotView()->Plot().Fit(); }

void Splitt::OnShowAllData() { GetPlotView()->Plot().ShowAllData(); }

void Splitt::OnShowKDAndTau() { GetPlotView()->Plot().ShowKDAndTau(); }

void Splitt::OnFitKDAndTau() { GetPlotView()->Plot().FitKDAndTau(); }

void Splitt::OnCopyArray() {
  GetPlotView()->Plot().CopyArrayToClipboard();
}

void Splitt::OnPasteArray() { GetPlotView()->Plot().PasteArrayFromClipboard(); }

void Splitt::OnGeneral() { OnTrace(0); }

void Splitt::OnTrace(int k) {
  // Set before UpdateTraceMenu, which rebuilds the menu items from CurrentTrace.
  GetPlotView()->Plot().CurrentTrace = k;
  UpdateTraceMenu();
}

void Splitt::OnNextPane() { FocusPane(1); }

void Splitt::OnPreviousPane() { FocusPane(-1); }

void Splitt::FocusPane(int step) {
  const int panes = Splitter->count();
  // The window's focus widget, which is kept while the window is not active.
  const QWidget* focus = Splitter->window()->focusWidget();
  int current = 0;
  for (int k = 0; k < panes; ++k)
    if (Splitter->widget(k) == focus) current = k;
  // The added panes keep the index from going negative: from pane 0 of 2 with step -1, -1 becomes
  // 1. If neither pane has the focus, counting starts at pane 0.
  Splitter->widget(((current + step) % panes + panes) % panes)->setFocus(Qt::OtherFocusReason);
}

void Splitt::closeEvent(QCloseEvent* event) {
  if (!going_ && !documents_.CanCloseWindow(*this)) {
    event->ignore();
    return;
  }
  // Set before the window is actually deleted, so if two windows of one document close in
  // succession, the second already counts as the last and offers the document for saving.
  going_ = true;
  QMdiSubWindow::closeEvent(event);
}
