#pragma once

#include "runs/TraceFields.h"

class Params;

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
  // "Edit Trace" on the fields: true on OK with the edited fields; false
  // on Cancel, the fields unchanged.
  virtual bool EditTrace(TraceFields& fields) = 0;
};
