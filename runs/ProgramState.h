#pragma once

#include <memory>
#include <string>

#include "core/model/Model.h"
#include "data/ConditionTable.h"
#include "data/MeasuredData.h"
#include "fit/KDTauData.h"

// The program-wide state of the main frame that the plot views read beyond
// the run frame: the internal parameter clipboard, the measured data with
// their condition table, and the counts of the KD and tau data.
class ProgramState {
 public:
  ProgramState();

  // The internal parameter clipboard of Copy Array and Paste Array; only its
  // parameters A are used, all 0 until the first Copy Array.
  std::unique_ptr<Model> ClipboardModel;
  // Set by the first Copy Array; until then Paste Array is not offered.
  bool ArrayCopied = false;
  // The measured data, replaced by the data loaders; the fit writes their
  // predictions, scales and condition indices.
  MeasuredData DataSets;
  // The sweeps entered into the condition table by its last build.
  int NTotalTraces = 0;
  // The protocols of the exported-binary data with their cache cells;
  // rebuilt by File > LoadData, the cells filled by the fit. Owned.
  std::unique_ptr<ConditionTable> Conditions;
  // Name of the loaded measured data, set by the data loaders.
  std::string DataTitle;
  // Counts of the KD and tau data, set by their loader.
  int NKDValues = 0;
  int NTauValues = 0;
  // The KD and tau data, replaced by their loader; the fit writes their
  // model values.
  KDTauData KDTau;
  // The export kind chosen last (its bit value); not saved.
  int ExportChoice = 1;
  // The last choice of the spectrum's export dialog: 0 values, 1 formula,
  // 2 nothing; set when the dialog ends with OK.
  int SpectrumExportChoice = 2;
};
