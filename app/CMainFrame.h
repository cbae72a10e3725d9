#pragma once

#include <QMainWindow>
#include <memory>
#include <string>


class CommandBars;
class TransportDiag;
struct Command;
class CTrellisoriaApp;
class CTrellisoriaDoc;
class CTrellisoriaView;
class DocumentManager;
class Model;
class ProgramState;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class RunFrame;
class Splitt;

// The main window: the document windows in its MDI area, the menus, tool bar
// and status bar, and the state the whole program shares, which it owns and
// installs for the runs: the run frame (settings, stimulations, result text,
// sweep buffers) and the program state (parameter clipboard, measured-data
// summary).
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the shared state with its defaults and reads the settings and
  // stimulation files that the profile names.
  explicit CMainFrame(CTrellisoriaApp& app);
  ~CMainFrame() override;

  // Creates the bars and the menu; 0, or -1 when they cannot be made.
  int OnCreate();

  CTrellisoriaApp& App() const { return app_; }
  RunFrame& Runs() { return *runFrame_; }
  ProgramState& Program() { return *programState_; }
  DocumentManager& Documents() { return *documents_; }
  QMdiArea& MdiArea() { return *mdiArea_; }
  CommandBars& Bars() { return *bars_; }
  // What start-up has to say about the settings or stimulation file, once
  // the window is up; empty when all went well.
  const std::string& StartUpMessage() const { return startUpMessage_; }

  Splitt* ActiveSplitt() const;
  CTrellisoriaDoc* ActiveDocument() const;
  // The first view of the active document.
  CTrellisoriaView* GetPlotView() const;

  // Gives the command: false when no handler serves it now. A command that
  // runs out of memory ends with a message; the program goes on.
  bool Dispatch(int id);
  // Runs the handler of the command; running out of memory ends it with a message.
  void RunHandler(const Command& command, int id);
  bool IsCommandEnabled(int id);
  void UpdateCommandUI();

  bool ArrayCopied() const;
  bool ToolBarShown() const;
  bool StatusBarShown() const;
  // The trace shown by the active document's plot view, and the number of traces.
  int CurrentTrace() const;
  int TraceCount() const;
  void RebuildTraceItems(int currentTrace);

  // From the document manager: windows came or went; a document goes.
  void DocumentWindowsChanged();
  void DocumentClosing(CTrellisoriaDoc& doc);
  void UpdateFrameTitle();

  // Command handlers of the frame.
  void OnSaveParams();
  void OnLoadParams();
  // File > LoadData and File > Load "new" data, with the progress on the
  // active plot view.
  void OnLoadData();
  void OnLoadNewData();
  void OnEditMaxIter();
  // File > Load KD and Tau data; Edit > Rarely used > Fit tau params.
  void OnLoadKDAndTauData();
  void OnFitTauParams();
  void OnCompressionFactor();
  void OnScaleCond1();
  // "pgf file": the pulse generator dialog on the stimulation list.
  void EditStimulation();
  void OnAppExit();
  void OnViewToolBar();
  void OnViewStatusBar();
  void OnCascade();
  void OnTile();
  void OnArrangeIcons();

  // The transporter dialog, hidden until Transporter shows it; created when
  // a document window is first activated. It works on the model of the
  // document window activated last, cleared when that document closes.
  std::unique_ptr<TransportDiag> pTransportDiag;
  TransportDiag& CreateTransportDiag();
  // Transporter: shows the dialog with its controls renewed.
  void OnTransporter();
  // Trace compression used when measured data are loaded.
  double CompressionFactor = 1.05;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnSubWindowActivated(QMdiSubWindow* window);
  void Sorry(const std::string& text);

  CTrellisoriaApp& app_;
  // The shared state, owned, handed to every view and dialog that the frame opens.
  std::unique_ptr<RunFrame> runFrame_;
  std::unique_ptr<ProgramState> programState_;
  std::string startUpMessage_;
  // Child widgets, owned by the window.
  QMdiArea* mdiArea_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  CommandBars* bars_ = nullptr;
  std::unique_ptr<DocumentManager> documents_;
};
