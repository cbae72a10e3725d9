/*
 * Holds one table that describes the commands of the frame: where they stand in the menus, their
 * keys, tool-bar slots, handlers and state rules. BuildTable writes the rows through Row, whose
 * chained setters fill one Command, and small function templates turn member functions into
 * handlers that take the frame and a command id. Commands() builds the table on first use and
 * keeps it for the life of the program, and FindCommand looks into it by id. Handlers and rules
 * hold no state: they ask the frame for the active window or document each time. The title lists
 * and the separator slots at the end must stay in step with the rows.
 */
#include "app/Commands.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/AnalysisCommands.h"
#include "app/CMainFrame.h"
#include "app/CTrellisoriaApp.h"
#include "app/CTrellisoriaDoc.h"
#include "app/CTrellisoriaView.h"
#include "app/DocumentManager.h"
#include "app/SimulateCommand.h"
#include "app/Splitt.h"
#include "app/TraceCommands.h"
#include "app/diagram/EditStates.h"
#include "app/dialogs/DialogCommands.h"
#include "runs/PlotView.h"

namespace {

// The top-level menus.
constexpr const char* file = "&File";
// These constants serve twice: rows give them as their menu, and the title lists at the end of the
// file repeat them. Sharing the constant keeps both spellings equal, down to the ampersand, which
// marks the letter that opens the menu from the keyboard.
constexpr const char* edit = "&Edit";
constexpr const char* view = "&View";
constexpr const char* window = "&Window";
constexpr const char* help = "&Help";
constexpr const char* test = "Test";
constexpr const char* go = "Go";
constexpr const char* vary = "Vary Param";
// The marked letters of the titles are F, E, V, W, H, O, A, U and I, each used once. A new title
// needs a letter that is still free, or none, as with Go and Loops.
constexpr const char* show = "Sh&ow";
constexpr const char* variables = "V&ariables";
constexpr const char* functions = "F&unctions";
constexpr const char* tix = "Wr&iteTix / Vantrel";
constexpr const char* transporter = "Transporter";
constexpr const char* loops = "Loops";
constexpr const char* model = "Model";
constexpr const char* showFunctions = "ShowFunctions";
constexpr const char* hm = "HM";

// Builds one row of the table.
class Row {
 public:
  // Takes what a row cannot do without; the setters add the rest and return the same Row, so they
  // chain. They write separate fields, apart from By and Unserved, which both set serve, and Place
  // and NoDocument, which both add to placement. Their order in a row is therefore free, as with
  // Export, which calls Place before By.
  Row(int id, std::string menu, std::string label) {
    command_.id = id;
    command_.menu = std::move(menu);
    command_.label = std::move(label);
  }
  // Several keys for one command are joined by a semicolon, as in "Ctrl+Z;Alt+Backspace". The key
  // text after the tab in a label is set on its own, so a change of key has to be made in both
  // places.
  Row& Keys(std::string keys) {
    command_.keys = std::move(keys);
    return *this;
  }
  // The slot is the position on the tool bar and does not depend on the order of the rows. The
  // table uses 0 to 18, each once; a repeated number would claim the same place for two commands.
  Row& Tool(int slot, std::string tip) {
    command_.toolBarSlot = slot;
    command_.toolTip = std::move(tip);
    return *this;
  }
  // Separate from the tip given to Tool: SaveParams sets both, with different texts, and
  // ToggleView has a status text but no button.
  Row& Status(std::string text) {
    command_.statusText = std::move(text);
    return *this;
  }
  // Marks the command as served and names who runs it. Without a second argument the enabled rule
  // is null, as for FileNew and FileOpen, which must work with no document open. The rule is
  // assigned and not combined, so a command with two conditions needs one function that tests
  // both, like CanPasteArray.
  Row& By(CommandHandler handler, EnabledRule enabled = nullptr) {
    command_.serve = CommandServe::Served;
    command_.handler = handler;
    command_.enabled = enabled;
    return *this;
  }
  // Uses the same function type as the enabled rule: it gets the frame and the id and answers yes
  // or no. One function can therefore serve many ids, as IsCurrentTrace does for General and the
  // traces.
  Row& Checked(EnabledRule checked) {
    command_.checked = checked;
    return *this;
  }
  Row& Unserved() {
    command_.serve = CommandServe::Unserved;
    return *this;
  }
  // Flags are added with OR and never cleared, so calls add up. FirstRecentFile calls
  // Place(SeparatorBefore) and then NoDocument with its own separator flag, and ends with both
  // separators and InNoDocumentMenu set.
  Row& Place(unsigned placement) {
    command_.placement |= placement;
    return *this;
  }
  // Menu and label are given again because they may differ from those of the document menu.
  // FilePrintSetup has an empty menu there and names File here, and FileNew carries a key text
  // only in this label. InNoDocumentMenu is set on each call, so callers pass just the extra
  // flags.
  Row& NoDocument(std::string menu, std::string label, unsigned placement = 0) {
    command_.placement |= InNoDocumentMenu | placement;
    command_.noDocumentMenu = std::move(menu);
    command_.noDocumentLabel = std::move(label);
    return *this;
  }
  // Left implicit on purpose of use: the list in BuildTable and the push_back calls expect a
  // Command but receive the Row& that the last setter returns. The value is copied out, so the
  // temporary Row may end with its expression.
  operator Command() const { return command_; }

 private:
  Command command_;
};

// The usual enabled rule of the table. The id is unnamed because the answer is the same for each
// command, but it must stay in the signature to fit EnabledRule.
bool HasDocumentWindow(CMainFrame& frame, int) { return frame.ActiveSplitt() != nullptr; }
// Needs both an active window and an array copied earlier; with no window the second question is
// not asked.
bool CanPasteArray(CMainFrame& frame, int id) { return HasDocumentWindow(frame, id) && frame.ArrayCopied(); }
bool ToolBarShown(CMainFrame& frame, int) { return frame.ToolBarShown(); }
bool StatusBarShown(CMainFrame& frame, int) { return frame.StatusBarShown(); }
// The distance from FirstRecentFile is the zero-based place in the list. With two files,
// FirstRecentFile + 1 gives 1 < 2 and is enabled, while FirstRecentFile + 2 is not. The cast keeps
// the comparison between signed numbers.
bool HasRecentFile(CMainFrame& frame, int id) {
  return id - Cmd::FirstRecentFile < static_cast<int>(frame.Documents().RecentFiles().Files().size());
}
// Trace numbers are distances from General and count from 1, hence <= where the recent files use
// <. With three traces loaded, General + 3 is enabled and General + 4 is not.
bool IsLoadedTrace(CMainFrame& frame, int id) {
  return HasDocumentWindow(frame, id) && id - Cmd::General <= frame.App().NTraces();
}
// Also the checked rule of General itself, whose distance is 0, so that item is checked while
// CurrentTrace is 0. Without a plot view nothing is checked. The local view hides the menu title
// of the same name.
bool IsCurrentTrace(CMainFrame& frame, int id) {
  CTrellisoriaView* view = frame.GetPlotView();
  return view != nullptr && view->Plot().CurrentTrace == id - Cmd::General;
}

// A handler of the active document window.
template <void (Splitt::*member)()>
void OnSplitt(CMainFrame& frame, int) {
  // The member is a template argument, so each use becomes a function of its own with the same
  // signature as the free handlers. The window is tested here again and not left to the enabled
  // rule, so a call without one does nothing. The parentheses are needed because a call binds
  // tighter than ->*.
  if (Splitt* splitt = frame.ActiveSplitt()) (splitt->*member)();
}

// A handler of the active document window's own plot view.
template <void (CTrellisoriaView::*member)()>
void OnActiveView(CMainFrame& frame, int) {
  // The print rows use this one, since they concern the window in front; OnPlot below goes through
  // GetPlotView instead, which belongs to the document's first window.
  if (Splitt* splitt = frame.ActiveSplitt()) (splitt->OwnPlotView()->*member)();
}

// A run of the plot view of the active document's first window.
template <void (PlotView::*member)()>
void OnPlot(CMainFrame& frame, int) {
  // The member belongs to the PlotView that Plot() returns, not to the view around it. The
  // calculations and exports started here thus act on the same plot from whichever window of the
  // document is active.
  if (Splitt* splitt = frame.ActiveSplitt()) (splitt->GetPlotView()->Plot().*member)();
}

// A handler of the diagram pane of the active document's first window.
template <void (StateDiagram::*member)()>
void OnDiagram(CMainFrame& frame, int) {
  // Both the window and its diagram pane may be missing; in either case the command has no effect.
  if (Splitt* splitt = frame.ActiveSplitt())
    if (EditStates* pane = splitt->GetStatesView()) (pane->Diagram().*member)();
}

// The pane that serves a model text command: the active window's own pane
// while it is the active view and maps the command itself, else the pane of
// the document's first window.
EditStates* ModelTextPaneFor(CMainFrame& frame, int id) {
  // Without an active window there is no pane to choose, and the null result tells OnModelText to
  // do nothing.
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return nullptr;
  EditStates* own = splitt->OwnStatesView();
  // Asks the window for its own focus child and not the application for the current focus. Qt
  // remembers that child per window, so the choice still holds while a menu has the keyboard.
  const QWidget* focus = splitt->focusWidget();
  // The window's own pane is taken only if it serves this id and the focus lies on it or on one of
  // its children. With no focus child, or with the focus in another pane such as the plot, the
  // choice falls to the first window's pane.
  if (own->TextCommands().ServesCommand(id) && focus != nullptr && (focus == own || own->isAncestorOf(focus)))
    return own;
  // May be null too; the caller tests the result before using it.
  return splitt->GetStatesView();
}

// Unlike the other templates this one passes the id on, because the choice of pane depends on
// whether the pane serves that very command. The command then runs on the text commands of the
// chosen pane.
template <void (ModelTextCommands::*member)()>
void OnModelText(CMainFrame& frame, int id) {
  if (EditStates* pane = ModelTextPaneFor(frame, id)) (pane->TextCommands().*member)();
}

// A handler of the frame.
template <void (CMainFrame::*member)()>
void OnFrame(CMainFrame& frame, int) {
  (frame.*member)();
}

// A handler of the application.
template <void (CTrellisoriaApp::*member)()>
void OnApp(CMainFrame& frame, int) {
  (frame.App().*member)();
}

// Closing, saving and opening another window concern the document, so these handlers ask for the
// active document instead of the active window and leave the work to the document manager. With no
// active document they do nothing.
void OnFileClose(CMainFrame& frame, int) {
  if (CTrellisoriaDoc* doc = frame.ActiveDocument()) frame.Documents().CloseDocument(*doc);
}
void OnFileSave(CMainFrame& frame, int) {
  if (CTrellisoriaDoc* doc = frame.ActiveDocument()) frame.Documents().SaveDocument(*doc);
}
void OnFileSaveAs(CMainFrame& frame, int) {
  if (CTrellisoriaDoc* doc = frame.ActiveDocument()) frame.Documents().SaveDocumentAs(*doc);
}
// Turns the id into a zero-based index with the same subtraction as HasRecentFile. The two must
// change together, or an enabled item would open a different file from the one it was tested for.
void OnRecentFile(CMainFrame& frame, int id) { frame.Documents().OpenRecentFile(id - Cmd::FirstRecentFile); }
void OnNewWindow(CMainFrame& frame, int) {
  if (CTrellisoriaDoc* doc = frame.ActiveDocument()) frame.Documents().NewWindow(*doc);
}
// Passes the trace number, not the id: General + 2 gives 2, which matches the label "Trace2" made
// in BuildTable. General has a handler of its own, Splitt::OnGeneral.
void OnTrace(CMainFrame& frame, int id) {
  if (Splitt* splitt = frame.ActiveSplitt()) splitt->OnTrace(id - Cmd::General);
}

// Each row calls either By or Unserved, and rows are grouped by menu. An empty menu means that the
// command has no fixed place in the document menu, as for the pane keys and the print commands
// near the end. A new id needs one row only, since FindCommand keeps the first of two rows with
// the same id.
std::vector<Command> BuildTable() {
  // A slash joins a top-level title to a submenu below it, so "&Edit/Rarely used" is a submenu of
  // Edit. The title is first made a std::string, because two character pointers cannot be added.
  const std::string rarely = std::string(edit) + "/Rarely used", reservoirs = std::string(go) + "/Limited Reservoirs";
  std::vector<Command> table = {
      // File
      Row(Cmd::FileNew, file, "&New")
          .Tool(0, "New")
          .By(OnApp<&CTrellisoriaApp::OnFileNew>)
          .NoDocument(file, "&New\tCtrl+N"),
      Row(Cmd::FileOpen, file, "&Open...\tCtrl+O")
          .Keys("Ctrl+O")
          .Tool(1, "Open")
          .By(OnApp<&CTrellisoriaApp::OnFileOpen>)
          .NoDocument(file, "&Open...\tCtrl+O"),
      Row(Cmd::FileClose, file, "&Close").By(OnFileClose, HasDocumentWindow),
      Row(Cmd::FileSave, file, "&Save").Tool(2, "Save").By(OnFileSave, HasDocumentWindow),
      Row(Cmd::FileSaveAs, file, "Save &As...\tCtrl+S").Keys("Ctrl+S").By(OnFileSaveAs, HasDocumentWindow),
      Row(Cmd::SaveParams, file, "Save &Params\tCtrl+P")
          .Keys("Ctrl+P")
          .Tool(18, " Save Params As")
          .Status("Save Params ")
          .By(OnFrame<&CMainFrame::OnSaveParams>)
          .Place(SeparatorBefore),
      Row(Cmd::LoadParams, file, "&Load  Params\tCtrl+L")
          .Keys("Ctrl+L")
          .Tool(17, "Load Params")
          .By(OnFrame<&CMainFrame::OnLoadParams>),
      Row(Cmd::LoadData, file, "LoadData").By(OnFrame<&CMainFrame::OnLoadData>).Place(SeparatorBefore),
      Row(Cmd::LoadNewData, file, "Load \"new\" data").By(OnFrame<&CMainFrame::OnLoadNewData>),
      Row(Cmd::LoadKDAndTauData, file, "Load KD and Tau data").By(OnFrame<&CMainFrame::OnLoadKDAndTauData>),
      Row(Cmd::LoadTrace, file, "Load Trace").By(OnLoadTraceCommand, HasDocumentWindow),
      Row(Cmd::Export, file, "&Export").Place(SeparatorBefore).By(OnPlot<&PlotView::Export>, HasDocumentWindow),
      Row(Cmd::WriteEquations, file, "Write Equations on text file")
          .By(OnModelText<&ModelTextCommands::WriteEquations>, HasDocumentWindow),
      Row(Cmd::FilePrintSetup, "", "P&rint Setup...")
          .By(OnApp<&CTrellisoriaApp::OnFilePrintSetup>)
          .NoDocument(file, "P&rint Setup...", SeparatorBeforeInNoDocumentMenu),
      Row(Cmd::FirstRecentFile, file, "Recent File")
          .By(OnRecentFile, HasRecentFile)
          .Place(SeparatorBefore)
          .NoDocument(file, "Recent File", SeparatorBeforeInNoDocumentMenu),
      Row(Cmd::AppExit, file, "E&xit")
          .By(OnFrame<&CMainFrame::OnAppExit>)
          .Place(SeparatorBefore)
          .NoDocument(file, "E&xit", SeparatorBeforeInNoDocumentMenu),

      // Edit
      Row(Cmd::EditUndo, edit, "&Undo\tCtrl+Z").Keys("Ctrl+Z;Alt+Backspace").Unserved(),
      Row(Cmd::EditCut, edit, "Cu&t\tCtrl+X").Keys("Ctrl+X;Shift+Del").Tool(4, "Cut").Unserved().Place(SeparatorBefore),
      Row(Cmd::EditCopy, edit, "&Copy\tCtrl+C").Keys("Ctrl+Ins").Tool(5, "Copy").Unserved(),
      Row(Cmd::EditPaste, edit, "&Paste\tCtrl+V").Keys("Shift+Ins").Tool(6, "Paste").Unserved(),
      Row(Cmd::CopyArray, edit, "Copy Array in \"Clipboard\"")
          .By(OnSplitt<&Splitt::OnCopyArray>, HasDocumentWindow)
          .Place(SeparatorBefore),
      Row(Cmd::PasteArray, edit, "Paste Array From \"Clipboard\"").By(OnSplitt<&Splitt::OnPasteArray>, CanPasteArray),
      Row(Cmd::VaryWhichParams, edit, "Vary which params").By(OnVaryWhichParamsCommand, HasDocumentWindow),
      Row(Cmd::EditParams, edit, "&Edit Params\tCtrl+E")
          .Keys("Ctrl+E")
          .Tool(15, "Edit params")
          .By(OnEditParamsCommand, HasDocumentWindow),
      Row(Cmd::EditArray, edit, "Edit &Array\tCtrl+A")
          .Keys("Ctrl+A")
          .Tool(14, "Edit Array")
          .By(OnEditArrayCommand, HasDocumentWindow),
      Row(Cmd::EditAltArray, edit, "Edit Alt A&rray\tCtrl+R").Keys("Ctrl+R").By(OnEditAltArrayCommand, HasDocumentWindow),
      Row(Cmd::EditShowRates, edit, "Edit Show Rates")
          .Tool(16, "Edit Show Rates")
          .By(OnEditShowRatesCommand, HasDocumentWindow),
      Row(Cmd::InitialProbs, edit, "Initial Probs").By(OnInitialProbsCommand, HasDocumentWindow),
      Row(Cmd::ScaleCurrent, edit, "Scale Current").By(OnDiagram<&StateDiagram::EditScaleCurrent>, HasDocumentWindow),
      Row(Cmd::ScaleVCurrent, edit, "Scale VCurrent").By(OnDiagram<&StateDiagram::EditScaleVCurrent>, HasDocumentWindow),
      Row(Cmd::CopyUsedAltParams, edit, "Copy used Alt params to params").By(OnCopyUsedAltParamsCommand, HasDocumentWindow),
      Row(Cmd::CopyArrayToAltArray, edit, "copy array in alt array").By(OnCopyArrayToAltArrayCommand, HasDocumentWindow),
      Row(Cmd::EditMaxIter, edit, "Edit MaxIter").By(OnFrame<&CMainFrame::OnEditMaxIter>),
      Row(Cmd::FilterCurrentTrace, edit, "Filter current trace").By(OnFilterCurrentTraceCommand, HasDocumentWindow),
      Row(Cmd::AddWhiteNoise, edit, "Add white noise").By(OnAddWhiteNoiseCommand, HasDocumentWindow),
      Row(Cmd::EditTrace, edit, "Edit trace").By(OnEditTraceCommand, HasDocumentWindow),
      Row(Cmd::EditStimulation, edit, "pgf file\tF9").Keys("F9").By(OnFrame<&CMainFrame::EditStimulation>),
      Row(Cmd::CompressionFactor, rarely, "Compression Factor").By(OnFrame<&CMainFrame::OnCompressionFactor>),
      Row(Cmd::ScaleVRates, rarely, "Scale VRates").By(OnDiagram<&StateDiagram::EditScaleVRates>, HasDocumentWindow),
      Row(Cmd::FitTauParams, rarely, "Fit tau params").By(OnFrame<&CMainFrame::OnFitTauParams>),
      Row(Cmd::ScaleCond1, rarely, "Scale Cond 1").By(OnFrame<&CMainFrame::OnScaleCond1>),
      Row(Cmd::DoseResponseParams, rarely, "Dose response params").By(OnDoseResponseParamsCommand, HasDocumentWindow),

      // View
      Row(Cmd::ViewToolBar, view, "&Toolbar")
          .By(OnFrame<&CMainFrame::OnViewToolBar>)
          .Checked(ToolBarShown)
          .NoDocument(view, "&Toolbar"),
      Row(Cmd::General, view, "General").By(OnSplitt<&Splitt::OnGeneral>, HasDocumentWindow).Checked(IsCurrentTrace),
      Row(Cmd::ViewStatusBar, view, "&Status Bar")
          .By(OnFrame<&CMainFrame::OnViewStatusBar>)
          .Checked(StatusBarShown)
          .NoDocument(view, "&Status Bar"),

      // Window
      Row(Cmd::NewWindow, window, "&New Window").By(OnNewWindow, HasDocumentWindow),
      Row(Cmd::Cascade, window, "&Cascade").By(OnFrame<&CMainFrame::OnCascade>, HasDocumentWindow),
      Row(Cmd::Tile, window, "&Tile").By(OnFrame<&CMainFrame::OnTile>, HasDocumentWindow),
      Row(Cmd::ArrangeIcons, window, "&Arrange Icons").By(OnFrame<&CMainFrame::OnArrangeIcons>, HasDocumentWindow),

      // Help
      Row(Cmd::AppAbout, help, "&About Trellisoria...")
          .Tool(3, "About")
          .By(OnApp<&CTrellisoriaApp::OnAppAbout>)
          .NoDocument(help, "&About Trellisoria..."),

      // Test
      Row(Cmd::CopyModel, test, "Copy Model").By(OnCopyModelCommand, HasDocumentWindow),
      Row(Cmd::Admittance, test, "Admittance").By(OnAdmittanceCommand, HasDocumentWindow),

      // Go
      Row(Cmd::CalculateReservoirs, reservoirs, "Calculate").By(OnPlot<&PlotView::CalculateReservoirs>, HasDocumentWindow),
      Row(Cmd::ReplotReservoirs, reservoirs, "Replot").By(OnPlot<&PlotView::ReplotReservoirs>, HasDocumentWindow),
      Row(Cmd::EditReservoirs, reservoirs, "Edit").By(OnEditReservoirsCommand, HasDocumentWindow),
      Row(Cmd::ExportReservoirsToClipboard, reservoirs, "Export to Clipboard")
          .By(OnPlot<&PlotView::ExportReservoirsToClipboard>, HasDocumentWindow),
      Row(Cmd::SteadyState, go, "&Steady State\tCtrl+D")
          .Keys("Ctrl+D")
          .Tool(8, "Steady state")
          .By(OnSplitt<&Splitt::OnSteadyState>, HasDocumentWindow),
      Row(Cmd::TimeCourse, go, "&Time Course\tCtrl+T")
          .Keys("Ctrl+T")
          .Tool(7, "Timecourse")
          .By(OnSplitt<&Splitt::OnTimeCourse>, HasDocumentWindow),
      Row(Cmd::Autocovariance, go, "&Autocovariance\tCtrl+U")
          .Keys("Ctrl+U")
          .By(OnAutocovarianceCommand, HasDocumentWindow),
      Row(Cmd::Variance, go, "&Variance\tCtrl+N").Keys("Ctrl+N").By(OnVarianceCommand, HasDocumentWindow),
      Row(Cmd::ShowRates, go, "Show&Rates").By(OnShowRatesCommand, HasDocumentWindow),
      Row(Cmd::Clear, go, "&Clear\tCtrl+C")
          .Keys("Ctrl+C")
          .Tool(10, "Clear screen")
          .By(OnSplitt<&Splitt::OnClear>, HasDocumentWindow),
      Row(Cmd::VarianceMean, go, "Variance-Mean").By(OnVarianceMeanCommand, HasDocumentWindow),
      Row(Cmd::Simulate, go, "Simulate").Tool(9, "Simulate").By(OnSimulateCommand, HasDocumentWindow),
      Row(Cmd::DwellTimeHistogram, go, "Dwell Time Histogram")
          .Tool(11, "Dwelltime histogram")
          .By(OnDwellTimeHistogramCommand, HasDocumentWindow),
      Row(Cmd::DoseResponse, go, "Dose response").By(OnDoseResponseCommand, HasDocumentWindow),
      Row(Cmd::CalcInitProbFromVHold, go, "Cal InitProb from VHOLD").By(OnCalcInitProbFromVHoldCommand, HasDocumentWindow),
      Row(Cmd::ShowDifferentThickness, go, "Show Different Thickness").By(OnDiagram<&StateDiagram::ShowDifferentThickness>, HasDocumentWindow),
      Row(Cmd::ExecutePgf, go, "Execute Currently selected pgf	Ctrl+F9")
          .Keys("Ctrl+F9")
          .By(OnSplitt<&Splitt::OnExecutePgf>, HasDocumentWindow),
      Row(Cmd::Spectrum, go, "Spectrum").By(OnSpectrumCommand, HasDocumentWindow),
      Row(Cmd::CheckDefectiveMatrix, go, "Check for defective transition matrix")
          .By(OnCheckDefectiveMatrixCommand, HasDocumentWindow),
      Row(Cmd::ExecutePgfWithRsCm, go, "Execute pgf with Rs and Cm")
          .By(OnSplitt<&Splitt::OnExecutePgfWithRsCm>, HasDocumentWindow),

      // Vary Param
      Row(Cmd::VarySteadyState, vary, "&Steady State")
          .Tool(13, "Vary Steady State")
          .By(OnPlot<&PlotView::VarySteadyState>, HasDocumentWindow),
      Row(Cmd::VaryTimeCourse, vary, "&Time Course")
          .Tool(12, "Vary Time Course")
          .By(OnPlot<&PlotView::VaryTimeCourse>, HasDocumentWindow),
      Row(Cmd::VaryAutocovariance, vary, "&Autocovariance").By(OnPlot<&PlotView::VaryAutocovariance>, HasDocumentWindow),
      Row(Cmd::VaryShowRates, vary, "Show&Rates").By(OnPlot<&PlotView::VaryShowRates>, HasDocumentWindow),
      Row(Cmd::VaryDoseResponse, vary, "Dose Response").By(OnPlot<&PlotView::VaryDoseResponse>, HasDocumentWindow),
      Row(Cmd::VaryPgfExecution, vary, "pgf execution").By(OnPlot<&PlotView::VaryPgfExecution>, HasDocumentWindow),

      // Show
      Row(Cmd::ShowData, show, "ShowData").By(OnSplitt<&Splitt::OnShowData>, HasDocumentWindow),
      Row(Cmd::CalcFit, show, "CalcFit").By(OnSplitt<&Splitt::OnCalcFit>, HasDocumentWindow),
      Row(Cmd::Fit, show, "Fit\tCtrl+F").Keys("Ctrl+F").By(OnSplitt<&Splitt::OnFit>, HasDocumentWindow),
      Row(Cmd::ShowAllData, show, "Show All Data").By(OnSplitt<&Splitt::OnShowAllData>, HasDocumentWindow),
      Row(Cmd::ShowKDAndTau, show, "Show KD and Tau").By(OnSplitt<&Splitt::OnShowKDAndTau>, HasDocumentWindow),
      Row(Cmd::FitKDAndTau, show, "Fit KD and Tau \tF").By(OnSplitt<&Splitt::OnFitKDAndTau>, HasDocumentWindow),

      // Variables
      Row(Cmd::AddVariable, variables, "&Add\tA").By(OnModelText<&ModelTextCommands::AddVariable>, HasDocumentWindow),
      Row(Cmd::EditVariable, variables, "&Edit\tE")
          .By(OnModelText<&ModelTextCommands::EditVariable>, HasDocumentWindow),
      Row(Cmd::RemoveVariable, variables, "&Remove (at end)")
          .By(OnModelText<&ModelTextCommands::RemoveLastVariable>, HasDocumentWindow),
      Row(Cmd::RemoveAnyVariable, variables, "Remove (any)\tR")
          .By(OnModelText<&ModelTextCommands::RemoveVariable>, HasDocumentWindow),
      Row(Cmd::InsertVariable, variables, "Insert variable before\tI")
          .By(OnModelText<&ModelTextCommands::InsertVariable>, HasDocumentWindow),
      Row(Cmd::ShowValue, variables, "Show Value").By(OnModelText<&ModelTextCommands::ShowValue>, HasDocumentWindow),

      // Functions
      Row(Cmd::AddFunction, functions, "&Add").By(OnModelText<&ModelTextCommands::AddFunction>, HasDocumentWindow),
      Row(Cmd::RemoveFunction, functions, "&Remove (at end)")
          .By(OnModelText<&ModelTextCommands::RemoveLastFunction>, HasDocumentWindow),
      Row(Cmd::EditFunction, functions, "Edit").By(OnModelText<&ModelTextCommands::EditFunction>, HasDocumentWindow),
      Row(Cmd::TransporterFunction, functions, "Tran&sporter/gating function")
          .By(OnModelText<&ModelTextCommands::EditCurrentFunction>, HasDocumentWindow),
      Row(Cmd::ExplicitAuto, functions, "Explicit \"auto\"").By(OnExplicitAutoCommand, HasDocumentWindow),
      Row(Cmd::ShowAggregates, functions, "Show aggregates").By(OnShowAggregatesCommand, HasDocumentWindow),

      // WriteTix / Vantrel
      Row(Cmd::WriteTimecourseToTixFile, tix, "Write Timecourse to TixFile	Ctrl+W")
          .Keys("Ctrl+W")
          .By(OnPlot<&PlotView::WriteTimecourseToTixFile>, HasDocumentWindow),
      Row(Cmd::WriteLastVantrelStimulation, tix, "Write Last Vantrel stimulation to file")
          .By(OnSplitt<&Splitt::OnWriteLastVantrelStimulation>, HasDocumentWindow),

      Row(Cmd::Transporter, transporter, "Transporter\tCtrl+K").Keys("Ctrl+K").By(OnFrame<&CMainFrame::OnTransporter>, HasDocumentWindow),

      // Loops
      Row(Cmd::ShowTotalNumberOfLoops, loops, "Show Total Number of Loops")
          .By(OnModelText<&ModelTextCommands::ShowNumberOfLoops>, HasDocumentWindow),
      Row(Cmd::CalculateLoopBySequence, loops, "Calculate by loop sequence").By(OnCalculateLoopBySequenceCommand, HasDocumentWindow),
      Row(Cmd::CalculateLoopByIndex, loops, "Calculate by loop index\tCtrl+M")
          .Keys("Ctrl+M")
          .By(OnCalculateLoopByIndexCommand, HasDocumentWindow),

      // Model
      Row(Cmd::EditModelText, model, "Edit").By(OnModelText<&ModelTextCommands::OpenTextWindow>, HasDocumentWindow),
      Row(Cmd::ParseModelText, model, "Parse").By(OnModelText<&ModelTextCommands::ParseText>, HasDocumentWindow),
      Row(Cmd::CloseModelText, model, "Close").By(OnModelText<&ModelTextCommands::CloseTextWindow>, HasDocumentWindow),
      Row(Cmd::Aggregate, model, "Aggregate").By(OnAggregateCommand, HasDocumentWindow),
      Row(Cmd::MakeNChannels, model, "Make N Channels").By(OnMakeNChannelsCommand, HasDocumentWindow),

      Row(Cmd::SpecialFunction, showFunctions, "SpecialFunction")
          .By(OnModelText<&ModelTextCommands::ShowCurrentFunctionTree>, HasDocumentWindow),
      Row(Cmd::ShowFunctionTree, showFunctions, "Func").By(OnModelText<&ModelTextCommands::ShowFunctionTree>, HasDocumentWindow),

      // HM
      Row(Cmd::HMFit, hm, "Fit").By(OnHMFitCommand, HasDocumentWindow),
      Row(Cmd::HMTest, hm, "Test").By(OnHMTestCommand, HasDocumentWindow),
      Row(Cmd::Idealize, hm, "Idealize").By(OnIdealizeCommand, HasDocumentWindow),
      Row(Cmd::WriteEvlFile, hm, "WriteEvlFile").By(OnWriteEvlFileCommand, HasDocumentWindow),

      // Keys and commands without a menu item
      Row(Cmd::ToggleView, "", "").Keys("Ctrl+V").Status("Toggle view").By(OnToggleViewCommand, DiagramPaneActive),
      Row(Cmd::NoEffect, "", "").Keys("Ctrl+I").Unserved(),
      Row(Cmd::NextPane, "", "").Keys("F6").By(OnSplitt<&Splitt::OnNextPane>, HasDocumentWindow),
      Row(Cmd::PreviousPane, "", "").Keys("Shift+F6").By(OnSplitt<&Splitt::OnPreviousPane>, HasDocumentWindow),
      Row(Cmd::FilePrint, "", "").By(OnActiveView<&CTrellisoriaView::OnFilePrint>, HasDocumentWindow),
      Row(Cmd::FilePrintDirect, "", "").By(OnActiveView<&CTrellisoriaView::OnFilePrintDirect>, HasDocumentWindow),
      Row(Cmd::FilePrintPreview, "", "").By(OnActiveView<&CTrellisoriaView::OnFilePrintPreview>, HasDocumentWindow),
  };
  // The other entries of the recent-file list and the trace items of the View
  // menu are placed by the menus themselves.
  for (int k = 1; k < Cmd::RecentFileCount; ++k)
    table.push_back(Row(Cmd::FirstRecentFile + k, "", "").By(OnRecentFile, HasRecentFile));
  // Each possible trace id gets a row, LastTrace included, however many traces are loaded, because
  // the table is built once and not extended later. IsLoadedTrace decides at run time which of
  // them can be used. The label comes from the distance to General, so General + 3 reads "Trace3".
  // The recent-file loop above starts at 1 because the first entry already stands in the list.
  for (int id = Cmd::FirstTrace; id <= Cmd::LastTrace; ++id)
    table.push_back(Row(id, "", "Trace" + std::to_string(id - Cmd::General))
                        .By(OnTrace, IsLoadedTrace)
                        .Checked(IsCurrentTrace));
  return table;
}

}  // namespace

// The table is built on the first call and constant from then on, so references and pointers to
// its rows stay valid until the program ends. FindCommand relies on this.
const std::vector<Command>& Commands() {
  static const std::vector<Command> table = BuildTable();
  return table;
}

// Returns null for an id without a row, so callers have to test the result before they use it.
const Command* FindCommand(int id) {
  // The index is made once, on the first lookup, and the call to Commands() inside it makes sure
  // that the table exists by then. It stores addresses of rows and not copies, which is sound only
  // while the table is never changed or moved. emplace does not overwrite, so the first row with
  // an id wins.
  static const std::map<int, const Command*> byId = [] {
    std::map<int, const Command*> found;
    for (const Command& command : Commands()) found.emplace(command.id, &command);
    return found;
  }();
  auto found = byId.find(id);
  return found == byId.end() ? nullptr : found->second;
}

// Top-level titles only: the submenus "Rarely used" and "Limited Reservoirs" are reached through
// the paths of their rows under Edit and Go. A row that names a new top-level menu needs its title
// here as well.
const std::vector<std::string>& DocumentMenuTitles() {
  static const std::vector<std::string> titles = {file,      edit,        view, window,      help,          test,
                                                  go,        vary,        show, variables,   functions,     tix,
                                                  transporter, loops,     model, showFunctions, hm};
  return titles;
}

// Covers the menus that the NoDocument calls name: File, View and Help. Giving NoDocument another
// menu means adding its title to this list.
const std::vector<std::string>& NoDocumentMenuTitles() {
  static const std::vector<std::string> titles = {file, view, help};
  return titles;
}

// The numbers are slots passed to Row::Tool, so moving a button means checking them too. They
// split the bar into 0 to 2 (New, Open, Save), 3 to 6 (About, Cut, Copy, Paste), 7 and 8 (time
// course, steady state) and 9 onwards, which starts with Simulate.
bool ToolBarSeparatorBefore(int slot) { return slot == 3 || slot == 7 || slot == 9; }
