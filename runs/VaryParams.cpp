#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "core/util/Clipboard.h"
#include "core/util/ModelLimits.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/ExportKind.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
// The commands whose runs the driver repeats, by their ids.
constexpr int kSteadyStateCommand = 32806;
constexpr int kTimeCourseCommand = 32807;
constexpr int kAutocovarianceCommand = 32808;
constexpr int kShowRatesCommand = 32816;
constexpr int kDoseResponseCommand = 32862;
constexpr int kPgfCommand = 32940;

// A run that the driver repeats. Runs that scan the plot's y range in a
// measuring pass take it from the scan; the others keep their own ranges
// across the steps and leave the plot's y range at the settings' one.
struct VaryRun {
  int id;
  void (PlotView::*run)();
  bool scansYRange;
};

constexpr VaryRun kVaryRuns[] = {
    {kSteadyStateCommand, &PlotView::SteadyState, true},
    {kTimeCourseCommand, &PlotView::TimeCourse, true},
    {kAutocovarianceCommand, &PlotView::Autocovariance, false},
    {kShowRatesCommand, &PlotView::ShowRates, false},
    {kDoseResponseCommand, &PlotView::DoseResponse, false},
    {kPgfCommand, &PlotView::ExecutePgf, true},
};

const VaryRun* FindVaryRun(int id) {
  for (const VaryRun& run : kVaryRuns)
    if (run.id == id) return &run;
  return nullptr;
}

// The run flags of a vary run, set back as outside one however the driver
// ends: drawing on, no measuring pass, no stepping, the export flag as
// before.
class VaryFlags {
 public:
  explicit VaryFlags(PlotView& view) : view_(view), exporting_(view.Exporting) {}
  ~VaryFlags() {
    view_.VaryStepping = 0;
    view_.NoDrawing = 0;
    view_.MeasurePass = 0;
    view_.Exporting = exporting_;
  }
  VaryFlags(const VaryFlags&) = delete;
  VaryFlags& operator=(const VaryFlags&) = delete;

  int Exporting() const { return exporting_; }

 private:
  PlotView& view_;
  const int exporting_;
};

// The parameters of the model, written back when the driver ends.
class SavedParameters {
 public:
  explicit SavedParameters(Model& model) : model_(model) { std::copy_n(model.A, MAXPARAMETERS, saved_.begin()); }
  ~SavedParameters() { std::copy(saved_.begin(), saved_.end(), model_.A); }
  SavedParameters(const SavedParameters&) = delete;
  SavedParameters& operator=(const SavedParameters&) = delete;

 private:
  Model& model_;
  std::array<double, MAXPARAMETERS> saved_;
};

// The texts side by side: row k of the result holds row k of each text,
// separated by tabs. The pass in which a text first has no row left still
// gives a row, of the other texts' rows or only the tabs.
std::string SideBySide(std::vector<std::string> texts) {
  std::string combined, row;
  for (;;) {
    bool exhausted = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) combined += '\t';
      if (GetLineFromBuffer(texts[i], row))
        combined += row;
      else
        exhausted = true;
    }
    combined += "\r\n";
    if (exhausted) return combined;
  }
}
}  // namespace

void PlotView::VaryParams(int id) {
  const VaryRun* entry = FindVaryRun(id);
  assert(entry != nullptr);
  if (!TakeReadyModel()) return;
  RunFrame& frame = Frame();
  const Params& settings = frame.Settings;
  pModel->UseAltArray = 0;
  SavedParameters saved(*pModel);
  if (RunStateCount(*pModel, settings) < 2) {
    Sorry("less than 2 states");
    return;
  }
  if (settings.CountVariedParams() < 1 || settings.NumberOfVarySteps() < 1) return;

  std::vector<std::string> results;
  {
    VaryFlags flags(*this);
    // A table that SetUpVaryStep refuses, which it reports, stops the
    // driver before a step is run.
    bool first = true;
    std::string text;
    if (!SetUpVaryStep(&first, &text)) return;
    ScanYMin = 1e200;
    ScanYMax = -1e200;
    VaryStepping = 1;
    NoDrawing = 1;
    Exporting = 0;
    YMin = settings.Ymin;
    YMax = settings.Ymax;
    if (id == kPgfCommand) document_.pRecording.reset();
    auto run = [this, entry] { (this->*(entry->run))(); };
    const bool measureEachStep = !settings.UseFixedScale && settings.ScaleEachRound;

    if (!settings.UseFixedScale && !settings.ScaleEachRound) {
      ScanYMin = 1e300;
      ScanYMax = 1e-300;
      MeasurePass = 1;
      first = true;
      while (SetUpVaryStep(&first, &text)) run();
      if (entry->scansYRange) {
        YMin = ScanYMin;
        YMax = ScanYMax;
      }
    }

    first = true;
    while (SetUpVaryStep(&first, &text)) {
      if (measureEachStep && entry->scansYRange) {
        MeasurePass = 1;
        NoDrawing = 1;
        ScanYMin = 1e300;
        ScanYMax = 1e-300;
        run();
        YMin = ScanYMin;
        YMax = ScanYMax;
      }
      NoDrawing = 0;
      MeasurePass = 0;
      Exporting = flags.Exporting();
      if (id == kSteadyStateCommand) frame.ResultText.clear();
      run();
      Exporting = 0;
      if (id == kSteadyStateCommand) results.push_back(frame.ResultText);
      const MessageResult answer = GetServices().MessageBox(
          {text + "\r\nDo you want to clear the screen?", "Actual values", MessageButtons::YesNoCancel,
           MessageIcon::None, true});
      if (answer == MessageResult::Cancel) break;
      if (answer == MessageResult::Yes) ClearWindow();
    }
  }
  if (id == kPgfCommand && document_.pRecording) document_.pRecording->EqualizeScale(0);
  if (results.empty()) return;
  const std::string table = SideBySide(std::move(results));
  if (Exporting && Program().ExportChoice == static_cast<int>(ExportKind::VaryValue))
    ExportRawText(table);
  else
    CopyToClipboard(table);
}

void PlotView::VarySteadyState() {
  LogRangeMax = -1e30;
  LogRangeMin = 1e30;
  VaryParams(kSteadyStateCommand);
}

void PlotView::VaryTimeCourse() { VaryParams(kTimeCourseCommand); }

void PlotView::VaryAutocovariance() {
  AcRangeMax = -1e30;
  AcRangeMin = 1e30;
  VaryParams(kAutocovarianceCommand);
}

void PlotView::VaryShowRates() {
  RateLogMax = -1e30;
  RateLogMin = 1e30;
  VaryParams(kShowRatesCommand);
}

void PlotView::VaryDoseResponse() {
  LogRangeMax = -1e30;
  LogRangeMin = 1e30;
  VaryParams(kDoseResponseCommand);
}

void PlotView::VaryPgfExecution() { VaryParams(kPgfCommand); }
