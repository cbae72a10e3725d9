/*
 * Tabulates the current at the holding potential, as StartAtHoldingPotential gives it, against one
 * model parameter stepped over a range. The dialog's answers are stored first, then checked, and
 * the export is opened only when they and the model pass.
 */
#include <cassert>

#include "core/model/ScopedParameter.h"
#include "core/util/Alert.h"
#include "core/util/ModelLimits.h"
#include "core/util/Sorry.h"
#include "core/util/ValueBoxes.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

namespace {
// Parameters from this index on cannot be the export's parameter.
constexpr int kIndexLimit = 200;
}  // namespace

void PlotView::ExportSteadyStateOfParameter() {
  TakeModel();
  Params& settings = Frame().Settings;
  SteadyStateParameterChoice choice{settings.SSParamIndex, settings.SSParamValue1, settings.SSParamValue2,
                                    settings.SSParamNStep, settings.VHold};
  assert(Dialogs != nullptr);
  if (!Dialogs->ChooseSteadyStateParameter(&choice)) return;
  // Stored before the checks, so a refused entry is shown again the next time the dialog opens.
  settings.SSParamIndex = choice.Index;
  settings.SSParamValue1 = choice.Value1;
  settings.SSParamValue2 = choice.Value2;
  settings.SSParamNStep = choice.NStep;
  settings.VHold = choice.VHold;
  if (choice.Index < 0) {
    Alert("Index <0");
    return;
  }
  if (choice.Index >= kIndexLimit) {
    ShowIntAsDouble(choice.Index, "Index too large (>200)");
    return;
  }
  if (choice.NStep < 1) {
    Alert("NStep<1");
    return;
  }
  // From 0 to 10 with NStep 5 the step is 2 and the rows are 0, 2, 4, 6 and 8; Value2 itself gets
  // no row.
  const double step = (choice.Value2 - choice.Value1) / choice.NStep;
  if (!pModel->IsReady()) {
    Sorry("Model not ready");
    return;
  }
  if (!BeginExport()) return;
  pModel->UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  ScopedParameter varied(*pModel, choice.Index, choice.Value1);
  double x = choice.Value1;
  for (int k = 0; k < choice.NStep; ++k) {
    varied.Set(x);
    double I = 0.0;
    double p[MAXSTATESMODEL] = {};
    StartAtHoldingPotential(*this, &I, p);
    ExportValue(x);
    ExportValue(I);
    ExportEndOfLine();
    x += step;
  }
  EndExport();
}
