/*
 * Holds the main window together: it owns the state shared by the views and dialogs, finds the
 * active document window and runs the commands. A command id enters Dispatch, which checks it,
 * runs its handler and then refreshes the bars; code that acts on a document goes through
 * ActiveSplitt and has to cope with null. The constructor builds the shared state and the MDI
 * area, and OnCreate adds the bars afterwards, so code that can run in between checks bars_ for
 * null. Teardown closes the documents first, as their windows use the shared state.
 */
#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <new>

#include "app/CTrellisoriaApp.h"
#include "app/CTrellisoriaDoc.h"
#include "app/CTrellisoriaView.h"
#include "app/CommandBars.h"
#include "app/Commands.h"
#include "app/DocumentManager.h"
#include "app/Splitt.h"
#include "app/ToolBarIcons.h"
#include "app/dialogs/SettingsDialogs.h"
#include "app/pgf/RunPgfDialog.h"
#include "app/transporter/TransportDiag.h"
#include "core/util/InputPrompt.h"
#include "fit/TauFitSettings.h"
#include "platform/Services.h"
#include "platform/qt/Latin1.h"
#include "protocols/RunFrame.h"
#include "runs/LoadDataCommands.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

CMainFrame::CMainFrame(CTrellisoriaApp& app)
    : app_(app), runFrame_(std::make_unique<RunFrame>()), programState_(std::make_unique<ProgramState>()) {
  startUpMessage_ = runFrame_->LoadAtStartUp();

  setWindowTitle("Trellisoria");
  setWindowIcon(ProgramIcon());
  resize(QSize(1024, 768).boundedTo(screen()->availableGeometry().size()));
  mdiArea_ = new QMdiArea(this);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
  documents_ = std::make_unique<DocumentManager>(*this, *mdiArea_);
}

CMainFrame::~CMainFrame() {
  // The windows go while the frame and the shared state they use still stand.
  documents_->CloseAllDocuments();
  // The dialog holds pointers into runFrame_ and to a document's model. Members are destroyed in
  // reverse order of declaration, which would remove runFrame_ first, so the dialog is dropped by
  // hand here.
  pTransportDiag.reset();
  // The MDI area is a child widget and outlives the frame's own members; without the disconnect, a
  // subWindowActivated sent during its destruction could reach OnSubWindowActivated when those
  // members are gone.
  disconnect(mdiArea_, nullptr, this, nullptr);
}

int CMainFrame::OnCreate() {
  toolBar_ = addToolBar("Standard");
  toolBar_->setObjectName("ToolBar");
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  QStatusBar* bar = statusBar();
  for (const char* indicator : {"CAPS", "NUM", "SCRL"}) {
    // The state of the lock keys cannot be read here, so the panes stay grey.
    auto* pane = new QLabel(indicator, bar);
    pane->setEnabled(false);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(pane);
  }
  bars_ = new CommandBars(*this, *toolBar_);
  bars_->ShowMenu(!documents_->Windows().empty());
  UpdateCommandUI();
  return 0;
}

Splitt* CMainFrame::ActiveSplitt() const {
  // currentSubWindow still names the window when the application is not the active one, unlike
  // activeSubWindow. A window that is going counts as none, so no command starts on a document
  // being closed.
  auto* window = qobject_cast<Splitt*>(mdiArea_->currentSubWindow());
  if (window == nullptr || window->IsGoing()) return nullptr;
  return window;
}

CTrellisoriaDoc* CMainFrame::ActiveDocument() const {
  Splitt* window = ActiveSplitt();
  return window != nullptr ? &window->Document() : nullptr;
}

CTrellisoriaView* CMainFrame::GetPlotView() const {
  Splitt* window = ActiveSplitt();
  return window != nullptr ? window->GetPlotView() : nullptr;
}

bool CMainFrame::Dispatch(int id) {
  if (!IsCommandEnabled(id)) return false;
  // IsCommandEnabled has already established that the command exists and has a handler, so both
  // are used unchecked. The refresh follows because the handler may have changed what is enabled
  // or checked.
  RunHandler(*FindCommand(id), id);
  UpdateCommandUI();
  return true;
}

void CMainFrame::RunHandler(const Command& command, int id) {
  // Only bad_alloc is caught; other exceptions pass through. After the message control returns
  // normally, so Dispatch still refreshes the bars and reports true.
  try {
    command.handler(*this, id);
  } catch (const std::bad_alloc&) {
    GetServices().MessageBox({"Not enough memory: the command has been stopped.", "Error in nrutils",
                              MessageButtons::Ok, MessageIcon::Error, false});
  }
}

bool CMainFrame::IsCommandEnabled(int id) {
  const Command* command = FindCommand(id);
  if (command == nullptr || command->serve != CommandServe::Served || command->handler == nullptr) return false;
  return command->enabled == nullptr || command->enabled(*this, id);
}

void CMainFrame::UpdateCommandUI() {
  if (bars_ != nullptr) bars_->UpdateCommandUI();
}

bool CMainFrame::ArrayCopied() const { return programState_->ArrayCopied; }

// isHidden tells the explicit state, so a bar counts as shown even before the frame itself is
// visible; isVisible would then be false.
bool CMainFrame::ToolBarShown() const { return toolBar_ != nullptr && !toolBar_->isHidden(); }

bool CMainFrame::StatusBarShown() const { return !statusBar()->isHidden(); }

int CMainFrame::CurrentTrace() const {
  CTrellisoriaView* view = GetPlotView();
  return view != nullptr ? view->Plot().CurrentTrace : 0;
}

int CMainFrame::TraceCount() const { return app_.NTraces(); }

void CMainFrame::RebuildTraceItems(int currentTrace) {
  if (bars_ != nullptr) bars_->RebuildTraceItems(currentTrace, TraceCount());
}

void CMainFrame::DocumentWindowsChanged() {
  // The menu is swapped first, so that the later refresh reaches the items of the new menu.
  if (bars_ != nullptr) bars_->ShowMenu(!documents_->Windows().empty());
  UpdateFrameTitle();
  UpdateCommandUI();
}

void CMainFrame::DocumentClosing(CTrellisoriaDoc& doc) {
  if (pTransportDiag != nullptr && pTransportDiag->pModel == &doc.DocModel()) pTransportDiag->pModel = nullptr;
}

void CMainFrame::UpdateFrameTitle() {
  Splitt* window = ActiveSplitt();
  setWindowTitle(window != nullptr ? "Trellisoria - " + window->windowTitle() : QString("Trellisoria"));
}

void CMainFrame::OnSaveParams() { runFrame_->Settings.SaveParams(); }

void CMainFrame::OnLoadParams() { runFrame_->Settings.LoadParams(); }

void CMainFrame::OnLoadData() {
  ::OnLoadData(*programState_, CompressionFactor, GetPlotView());
  UpdateFrameTitle();
}

void CMainFrame::OnLoadNewData() {
  ::OnLoadNewData(*programState_, CompressionFactor, GetPlotView());
  UpdateFrameTitle();
}

TransportDiag& CMainFrame::CreateTransportDiag() {
  if (pTransportDiag == nullptr) {
    pTransportDiag = std::make_unique<TransportDiag>(this);
    pTransportDiag->pParams = &runFrame_->Settings;
  }
  return *pTransportDiag;
}

void CMainFrame::OnTransporter() {
  TransportDiag& dialog = CreateTransportDiag();
  dialog.OnInitDialog();
  dialog.show();
  dialog.raise();
}

void CMainFrame::OnLoadKDAndTauData() {
  KDTauData& data = programState_->KDTau;
  data.ChooseAndReadFile();
  programState_->NKDValues = data.NKD;
  programState_->NTauValues = data.NTau;
}

void CMainFrame::OnFitTauParams() {
  EditTauFitSettings(runFrame_->Settings, [this](Params& settings) { return EditTauFit(this, settings); });
}

void CMainFrame::OnEditMaxIter() {
  // The prompt edits a copy, so cancelling or a refused value leaves the setting alone: -1 brings
  // the message, 0 is accepted.
  int value = runFrame_->Settings.MaxIter;
  if (InputPrompt().AskInt(value, "MaxIter") != InputPrompt::Ok) return;
  if (value < 0) return Sorry("Has to be >= 0");
  runFrame_->Settings.MaxIter = value;
}

void CMainFrame::OnCompressionFactor() {
  double value = CompressionFactor;
  if (InputPrompt().AskDouble(value, "CompressionFactor") != InputPrompt::Ok) return;
  if (value < 1.0) return Sorry("Has to be >=1.0");
  CompressionFactor = value;
}

void CMainFrame::OnScaleCond1() {
  double value = runFrame_->Settings.ScaleCond1;
  if (InputPrompt().AskDouble(value, "Scale Cond 1") != InputPrompt::Ok) return;
  if (value < 0.0) return Sorry("Has to be >=0.0");
  runFrame_->Settings.ScaleCond1 = value;
}

void CMainFrame::EditStimulation() { RunPgfDialog(*runFrame_, this); }

void CMainFrame::OnAppExit() { close(); }

void CMainFrame::OnViewToolBar() { toolBar_->setVisible(toolBar_->isHidden()); }

void CMainFrame::OnViewStatusBar() { statusBar()->setVisible(statusBar()->isHidden()); }

void CMainFrame::OnCascade() { mdiArea_->cascadeSubWindows(); }

void CMainFrame::OnTile() { mdiArea_->tileSubWindows(); }

void CMainFrame::OnArrangeIcons() {
  int x = 0;
  const int bottom = mdiArea_->viewport()->height();
  // Minimized windows are lined up in one row from the left along the bottom: two of width 160 and
  // height 30 in a viewport 600 high go to (0, 570) and (160, 570).
  for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    window->move(x, bottom - window->height());
    x += window->width();
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Saving comes before any window is closed here, so a refusal leaves the documents open and the
  // program running. Exit arrives here too, through close().
  if (!documents_->SaveAllModified()) {
    event->ignore();
    return;
  }
  documents_->CloseAllDocuments();
  QMainWindow::closeEvent(event);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
  if (auto* splitt = qobject_cast<Splitt*>(window); splitt != nullptr && !splitt->IsGoing()) splitt->OnActivated();
  UpdateFrameTitle();
  UpdateCommandUI();
}

void CMainFrame::Sorry(const std::string& text) {
  GetServices().MessageBox({text, "Sorry", MessageButtons::Ok, MessageIcon::None, true});
}
