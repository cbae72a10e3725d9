#pragma once

#include "runs/RunDialogs.h"

// The run dialogs of the window program, each modal without an owner window.
class WindowRunDialogs : public RunDialogs {
 public:
  bool EditAdmittanceSettings(Params& settings) override;
  bool ChooseSpectrumExport(int* choice) override;
  bool ChooseExport(int* kind, int* toFile) override;
  bool ChooseSteadyStateParameter(SteadyStateParameterChoice* choice) override;
  bool ChooseValuesToCalculate(Params& settings) override;
  bool EditTauFit(Params& settings) override;
  bool EditTrace(TraceFields& fields) override;
};

// The one instance the plot views use.
WindowRunDialogs& GetWindowRunDialogs();
