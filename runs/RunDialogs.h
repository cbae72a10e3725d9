#pragma once

#include "runs/TraceFields.h"

class Params;

// The values of the export "steady state as a function of one parameter":
// the parameter index, its first and last value, the number of steps and
// the holding potential.
struct SteadyStateParameterChoice {
  int Index = 0;
  double Value1 = 0.0;
  double Value2 = 0.0;
  int NStep = 0;
  double VHold = 0.0;
};

// The dialogs that runs of the plot view open while they run. The window
// program shows them; tests answer them.
class RunDialogs {
 public:
  virtual ~RunDialogs() = default;

  // "Admittance" on a copy of settings: true on OK, with the edited copy
  // stored back into settings; false on Cancel, settings unchanged.
  virtual bool EditAdmittanceSettings(Params& settings) = 0;
  // "Export Spectrum" proposing *choice (0 spectrum values, 1 formula,
  // 2 nothing): true on OK, with the choice made in *choice; false on
  // Cancel, *choice unchanged.
  virtual bool ChooseSpectrumExport(int* choice) = 0;
  // The export dialog proposing *kind (an export kind's bit value) and
  // *toFile: true on OK with both as chosen; false on Cancel, both unchanged.
  virtual bool ChooseExport(int* kind, int* toFile) = 0;
  // "Function of what parameter?" proposing *choice: true on OK with the
  // values entered in *choice; false on Cancel, *choice unchanged.
  virtual bool ChooseSteadyStateParameter(SteadyStateParameterChoice* choice) = 0;
  // "Calculate which value" on a copy of settings: true on OK, with the
  // edited copy stored back into settings; false on Cancel.
  virtual bool ChooseValuesToCalculate(Params& settings) = 0;
  // The tau-fit settings dialog on settings: true on OK with the edited
  // values in them; false on Cancel, settings unchanged.
  virtual bool EditTauFit(Params& settings) = 0;
  // "Edit Trace" on the fields: true on OK with the edited fields; false
  // on Cancel, the fields unchanged.
  virtual bool EditTrace(TraceFields& fields) = 0;
};
