/*
 * Saves and loads the settings through file dialogs and refuses loaded values outside their
 * allowed ranges. Both commands propose the file name kept in the profile and write the chosen
 * name back there only once the whole operation has succeeded. They return 1 on success and -1
 * when the user cancels or a step fails.
 */
#include <climits>
#include <string>

#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/Params.h"
#include "protocols/SaveReplacing.h"

namespace {

// The caption of the boxes that report a file that cannot be used.
constexpr const char* kProgramCaption = "Trellisoria";

void ReportFileProblem(const std::string& text) {
  GetServices().MessageBox({text, kProgramCaption, MessageButtons::Ok, MessageIcon::Error, true});
}

std::string ProfileParamsFileName() {
  return GetServices().ProfileString(Params::PROFILESECTION, Params::PROFILEENTRY, "");
}

struct Range {
  const char* Name;
  int Value;
  int Min;
  int Max;
};

}  // namespace

// Returns the message for the first value outside its range, or an empty string when all fit. Both
// limits are allowed: a MaxFilterCoeffs of 1000 passes, while 0 gives a message with the range 1
// to 1000. The lower limit -INT_MAX leaves out only INT_MIN, whose absolute value does not fit an
// int.
std::string Params::CheckRanges() const {
  // Indices into the parameter array and the filter, and values whose
  // absolute value the runs take.
  const Range ranges[] = {
      {"DoseConcParam", DoseConcParam, 0, MAXPARAMETERS - 1},
      {"VaryParamIndex", VaryParamIndex, 0, MAXPARAMETERS - 1},
      {"SSParamIndex", SSParamIndex, 0, MAXPARAMETERS - 1},
      {"MaxFilterCoeffs", MaxFilterCoeffs, 1, 1000},
      {"LoopIndex", LoopIndex, -INT_MAX, INT_MAX},
      {"NDataTauFit", NDataTauFit, -INT_MAX, INT_MAX},
  };
  for (const Range& range : ranges) {
    if (range.Value >= range.Min && range.Value <= range.Max) continue;
    return "Bad value of " + std::string(range.Name) + " in the settings file: " + std::to_string(range.Value) +
           " (allowed " + std::to_string(range.Min) + " to " + std::to_string(range.Max) +
           "). The settings were not loaded.";
  }
  return "";
}

int Params::SaveParams() {
  ParamsFileName = ProfileParamsFileName();
  FileDialogRequest request;
  request.title = "Save As";
  request.initialName = ParamsFileName;
  std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return -1;
  ParamsFileName = *path;
  if (!SaveFileReplacing(ParamsFileName, [this](CFile* file) { return WriteOnFile(file) == 1; })) {
    ReportFileProblem("Could not write the settings file " + ParamsFileName + ".");
    return -1;
  }
  GetServices().WriteProfileString(PROFILESECTION, PROFILEENTRY, ParamsFileName);
  return 1;
}

int Params::LoadParams() {
  ParamsFileName = ProfileParamsFileName();
  FileDialogRequest request;
  request.title = "Open";
  request.initialName = ParamsFileName;
  std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return -1;
  ParamsFileName = *path;
  CFile file;
  if (!file.Open(ParamsFileName, CFile::modeRead)) {
    ReportFileProblem("Could not open the settings file " + ParamsFileName + ".");
    return -1;
  }
  // Reading goes into a copy, so a bad format or a value out of range does not reach the settings
  // in use. The copy is taken after ParamsFileName is set, so it carries the new name into the
  // assignment below.
  Params loaded = *this;
  if (loaded.ReadFromFile(&file) == -1) {
    ReportFileProblem("an unnamed file has a bad format.");
    return -1;
  }
  if (std::string problem = loaded.CheckRanges(); !problem.empty()) {
    ReportFileProblem(problem);
    return -1;
  }
  *this = loaded;
  file.Close();
  GetServices().WriteProfileString(PROFILESECTION, PROFILEENTRY, ParamsFileName);
  return 1;
}
