/*
 * Loads a data file into the program state and takes its name as the data title.
 */
#include "runs/LoadDataCommands.h"

#include "runs/WindowLoadProgress.h"

void OnLoadData(ProgramState& state, double factor, PlotWindow* progressWindow) {
  WindowLoadProgress progress(progressWindow);
  state.DataSets.ChooseAndReadFile(factor, false, progress);
  state.DataTitle = state.DataSets.FileName;
  // Built from the data just read, so it must follow the read; the new-format load leaves
  // NTotalTraces alone.
  state.NTotalTraces = state.Conditions->BuildConditionTable(state.DataSets);
}

void OnLoadNewData(ProgramState& state, double factor, PlotWindow* progressWindow) {
  WindowLoadProgress progress(progressWindow);
  state.DataSets.ChooseAndReadFile(factor, true, progress);
  state.DataTitle = state.DataSets.FileName;
}
