/*
 * Starts the program and holds what outlives single documents: the main frame, the trace list and
 * the printer. InitInstance has to run before the command methods are called, since they use the
 * frame unchecked. Once installed, the event filter sees a key press before the widget it is meant
 * for and may turn it into a command.
 */
#include "app/CTrellisoriaApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <cassert>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTrellisoriaView.h"
#include "app/DocumentManager.h"
#include "app/ShortcutKeys.h"
#include "app/Splitt.h"
#include "app/diagram/EditStates.h"
#include "app/text/MyEditCtrl.h"
#include "core/util/Alert.h"
#include "core/util/Random.h"

namespace {
CTrellisoriaApp* instance = nullptr;

bool IsOption(const std::string& argument) {
  return !argument.empty() && argument.front() == '-';
}
}  // namespace

CTrellisoriaApp::CTrellisoriaApp() {
  assert(instance == nullptr);
  instance = this;
  InitRandom();
  Traces.SetSize(100, false);
  Traces.SetSize(0, true);
}

CTrellisoriaApp::~CTrellisoriaApp() {
  // The key filter goes first, then the frame with its windows; instance is cleared last, so that
  // views can still reach the application through Instance() while they close.
  if (qApp != nullptr) qApp->removeEventFilter(this);
  mainFrame_.reset();
  instance = nullptr;
}

CTrellisoriaApp* CTrellisoriaApp::Instance() { return instance; }

bool CTrellisoriaApp::InitInstance(const std::vector<std::string>& arguments) {
  mainFrame_ = std::make_unique<CMainFrame>(*this);
  if (MainFrameCreated) MainFrameCreated(*mainFrame_);
  if (mainFrame_->OnCreate() != 0) return false;
  qApp->installEventFilter(this);

  std::string file;
  // The first argument without a leading dash wins: from -x a.mod b.mod the file is a.mod. An
  // empty argument also ends the search and leads to a new document.
  for (const std::string& argument : arguments) {
    if (!IsOption(argument)) {
      file = argument;
      break;
    }
  }
  if (file.empty()) {
    if (mainFrame_->Documents().NewDocument() == nullptr) return false;
  } else if (mainFrame_->Documents().OpenDocumentFile(file) == nullptr) {
    return false;
  }
  mainFrame_->show();
  if (!mainFrame_->StartUpMessage().empty()) Alert(mainFrame_->StartUpMessage());
  return true;
}

QPrinter& CTrellisoriaApp::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void CTrellisoriaApp::OnAppAbout() {
  CAboutDlg dialog;
  dialog.DoModal();
}

void CTrellisoriaApp::OnFileNew() { mainFrame_->Documents().NewDocument(); }

void CTrellisoriaApp::OnFileOpen() { mainFrame_->Documents().OpenDocument(); }

void CTrellisoriaApp::OnFilePrintSetup() {
  QPageSetupDialog dialog(&Printer(), mainFrame_.get());
  dialog.exec();
}

bool CTrellisoriaApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && mainFrame_ != nullptr) {
    // Only a single ASCII character is looked up; returning true keeps the key from the focused
    // widget.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && text[0].unicode() < 128 && PreTranslateCharacter(text[0].toLatin1())) return true;
  }
  return QObject::eventFilter(watched, event);
}

bool CTrellisoriaApp::PreTranslateCharacter(int character) {
  ShortcutKeyContext context;
  Splitt* window = mainFrame_->ActiveSplitt();
  context.activeDocumentWindow = window != nullptr;
  if (window != nullptr) {
    const EditStates* diagram = window->GetStatesView();
    context.textWindowCreated = diagram != nullptr && diagram->pTextEdit != nullptr;
    context.textWindowVisible = context.textWindowCreated && diagram->pTextEdit->IsVisible();
    context.plotView = window->GetPlotView() != nullptr;
    const QWidget* focus = QApplication::focusWidget();
    context.focusInDocumentWindow =
        focus == window || focus == window->GetPlotView() || focus == window->DiagramPane();
  }
  // A key that maps to a command is used up even when Dispatch refuses it because the command is
  // disabled; 0 lets the key go on to the widget.
  const int id = ShortcutKeyCommand(context, character);
  if (id == 0) return false;
  mainFrame_->Dispatch(id);
  return true;
}
