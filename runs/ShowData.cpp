/*
 * Shows measured data files, either one chosen by three indices or all of them in turn. The choice
 * reaches DrawDataFile through CurrentOocyte, CurrentDataSet and CurrentFile, not through
 * arguments.
 */
#include "core/util/InputPrompt.h"
#include "core/util/Keyboard.h"
#include "core/util/Sorry.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {
constexpr int kStopKey = 115;

// Asks for an index; false on Cancel or a negative answer, and after the
// box when the answer is not below count.
bool AskIndex(int& index, const std::string& prompt, int count, const std::string& tooLarge) {
  if (InputPrompt().AskInt(index, prompt) != InputPrompt::Ok || index < 0) return false;
  if (index < count) return true;
  Sorry(tooLarge);
  return false;
}
}  // namespace

void PlotView::ShowData() {
  MeasuredData& data = Program().DataSets;
  if (data.NOocytes == 0) return;
  // The questions go from the outside in, because each count comes from the item chosen before. A
  // cancelled or refused answer ends the whole dialogue without drawing.
  if (!AskIndex(CurrentOocyte, "which oocyte", data.NOocytes, " too large a number")) return;
  const Oocyte& oocyte = data.Oocytes[static_cast<std::size_t>(CurrentOocyte)];
  if (!AskIndex(CurrentDataSet, "which data set", oocyte.NDataSets, " not so many data sets for this oocyte"))
    return;
  const DataSet& set = oocyte.DataSets[static_cast<std::size_t>(CurrentDataSet)];
  if (!AskIndex(CurrentFile, "which file", set.NFiles, " not so many files for this data set")) return;
  DrawDataFile();
}

void PlotView::ShowAllData() {
  MeasuredData& data = Program().DataSets;
  if (data.NOocytes == 0) return;
  PlotRun run(*this);
  // The loops below use the selection members as counters, so the user's selection is kept here
  // and put back after a full pass.
  const int oocyte = CurrentOocyte, dataSet = CurrentDataSet, file = CurrentFile;
  FlushKeys(100);
  for (CurrentOocyte = 0; CurrentOocyte < data.NOocytes; ++CurrentOocyte) {
    const Oocyte& o = data.Oocytes[static_cast<std::size_t>(CurrentOocyte)];
    for (CurrentDataSet = 0; CurrentDataSet < o.NDataSets; ++CurrentDataSet) {
      const DataSet& set = o.DataSets[static_cast<std::size_t>(CurrentDataSet)];
      for (CurrentFile = 0; CurrentFile < set.NFiles; ++CurrentFile) {
        pDC->FillRect(ClientRect, nullptr);
        DrawDataFile();
        // An export runs through without waiting for keys. Otherwise each file stays until a key
        // is pressed, and the stop key leaves the file on screen as the selection.
        if (!Exporting && WaitForKey() == kStopKey) return;
      }
    }
  }
  CurrentOocyte = oocyte;
  CurrentDataSet = dataSet;
  CurrentFile = file;
}
