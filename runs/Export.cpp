/*
 * Lets the user pick what to export, then calls the matching run with the export open, so that the
 * rows it computes go to a file or to a text for the clipboard. The export methods call
 * BeginExport, then the run, then EndExport; once BeginExport has succeeded, an early exit must
 * still pass through EndExport, which closes the file or fills the clipboard and clears Exporting.
 * Settings.ExportToFile is read again at each write and must not change in between.
 */
#include <cassert>
#include <string>

#include "core/util/InputPrompt.h"
#include "core/util/RawFields.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/ExportKind.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
constexpr int kVarySteadyStateCommand = 32806;

// The export of a run that writes its rows while the export is open; with
// draw set the run draws while it exports.
void ExportRun(PlotView& view, void (PlotView::*run)(), bool draw) {
  if (!view.BeginExport()) return;
  if (draw) view.NoDrawing = 0;
  // Comes after BeginExport, whose file dialog would otherwise appear under a wait cursor.
  WaitCursor wait;
  (view.*run)();
  view.EndExport();
}
}  // namespace

void PlotView::Export() {
  if (!TakeReadyModel()) return;
  ProgramState& state = Program();
  Params& settings = Frame().Settings;
  // The dialog edits copies, so a cancel leaves the stored choices as they were.
  int kind = state.ExportChoice;
  int toFile = settings.ExportToFile;
  assert(Dialogs != nullptr);
  if (!Dialogs->ChooseExport(&kind, &toFile)) return;
  state.ExportChoice = kind;
  settings.ExportToFile = toFile;
  MeasurePass = 0;
  // A value that is not exactly one kind, such as 3, reaches default and exports nothing.
  switch (static_cast<ExportKind>(kind)) {
    case ExportKind::TimeCourse: ExportTimeCourse(); break;
    case ExportKind::SteadyState:
    case ExportKind::TimeConstants: ExportSteadyState(); break;
    case ExportKind::DataAndFit: ExportDataAndFit(); break;
    case ExportKind::Tails: ExportTails(); break;
    case ExportKind::DoseResponse:
    case ExportKind::KD: ExportDoseResponse(); break;
    case ExportKind::Rates: ExportRates(); break;
    case ExportKind::MeanAndVariance: ExportMeanAndVariance(); break;
    case ExportKind::VaryValue: ExportVaryValue(); break;
    case ExportKind::Loops: ExportLoops(); break;
    case ExportKind::SteadyStateOfParameter: ExportSteadyStateOfParameter(); break;
    default: break;
  }
}

void PlotView::ExportTimeCourse() { ExportRun(*this, &PlotView::TimeCourse, false); }
void PlotView::ExportSteadyState() { ExportRun(*this, &PlotView::SteadyState, true); }
void PlotView::ExportDoseResponse() { ExportRun(*this, &PlotView::DoseResponse, true); }
void PlotView::ExportRates() { ExportRun(*this, &PlotView::ShowRates, true); }

void PlotView::ExportTails() {
  if (!BeginExport()) return;
  TailTimeConstants();
  EndExport();
}

void PlotView::ExportLoops() {
  if (!BeginExport()) return;
  NoDrawing = 0;
  WaitCursor wait;
  CalculateLoop(1, 1);
  EndExport();
}

void PlotView::ExportDataAndFit() {
  if (Program().DataSets.NOocytes == 0) return;
  if (!BeginExport()) return;
  Params& settings = Frame().Settings;
  int average = settings.AverageNPoints;
  // The export is already open here, so a cancel or a count below 1 has to close it; the setting
  // then keeps its old value.
  if (InputPrompt().AskInt(average, "average hown many points?") != InputPrompt::Ok || average < 1) {
    EndExport();
    return;
  }
  settings.AverageNPoints = average;
  const MessageResult all =
      GetServices().MessageBox({"Export all", "Please confirm", MessageButtons::YesNo, MessageIcon::None, true});
  Exporting = 1;
  NoDrawing = 0;
  if (all == MessageResult::Yes) {
    WaitCursor wait;
    ShowAllData();
  } else {
    // Asks for the oocyte, data set and file, and draws that file.
    ShowData();
  }
  EndExport();
}

void PlotView::ExportVaryValue() {
  RunFrame& frame = Frame();
  assert(Dialogs != nullptr);
  Params copy = frame.Settings;
  if (!Dialogs->ChooseValuesToCalculate(copy)) return;
  // Stored before BeginExport, which reads ExportToFile from these settings.
  frame.Settings = copy;
  if (!BeginExport()) return;
  NoDrawing = 0;
  WaitCursor wait;
  VaryParams(kVarySteadyStateCommand);
  SteadyState();
  EndExport();
}

void PlotView::ExportRawText(const std::string& text) {
  assert(Exporting);
  if (Frame().Settings.ExportToFile)
    WriteTextOnFile(text, &ExportFile);
  else
    ExportText += text;
  // After a line feed the next ExportValue writes no tab; other text, such as two blanks, leaves
  // the line state as it is.
  if (!text.empty() && text.back() == '\n') ExportLineStart = 1;
}
