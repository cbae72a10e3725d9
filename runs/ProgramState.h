#pragma once

#include <memory>
#include <string>

#include "core/model/Model.h"

// The program-wide state of the main frame that the plot views read beyond
// the run frame: the internal parameter clipboard and what the General view
// summarises of the loaded data.
class ProgramState {
 public:
  ProgramState();

  // The internal parameter clipboard of Copy Array and Paste Array; only its
  // parameters A are used, all 0 until the first Copy Array.
  std::unique_ptr<Model> ClipboardModel;
  // Set by the first Copy Array; until then Paste Array is not offered.
  bool ArrayCopied = false;
  // Name of the loaded measured data, set by the data loaders.
  std::string DataTitle;
  // Counts of the loaded data that the General view shows, set by the
  // loaders of the measured data and of the KD and tau data.
  int NOocytes = 0;
  bool NewDataFormat = false;
  int NTotalTraces = 0;
  int NKDValues = 0;
  int NTauValues = 0;
  // The export kind chosen last (its bit value); not saved.
  int ExportChoice = 1;
  // The last choice of the spectrum's export dialog: 0 values, 1 formula,
  // 2 nothing; set when the dialog ends with OK.
  int SpectrumExportChoice = 2;
};

// The installed program state; one must be installed.
ProgramState& GetProgramState();
// Installs the program state (not owned) and returns the previous one.
ProgramState* InstallProgramState(ProgramState* state);
