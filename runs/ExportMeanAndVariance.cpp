/*
 * Exports one row per pulse: its voltage, then the current and the variance at the end of the
 * pulse. Each pulse starts afresh from the holding potential, not from where the previous one
 * ended.
 */
#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

void PlotView::ExportMeanAndVariance() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckModelAndPulses(*pModel, settings)) return;
  if (!BeginExport()) return;
  pModel->UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  // In a file each value is followed by two more blanks than usual.
  const bool toFile = settings.ExportToFile != 0;
  for (int i = 0; i < settings.NPulses; ++i) {
    double I = 0.0, variance = 0.0;
    double p[MAXSTATESMODEL] = {};
    StartAtHoldingPotential(*this, &I, p);
    const double V = settings.V1 + i * settings.DV1;
    pModel->SetVoltage(V, true);
    PrepareRunJump(*this, p);
    const double t = settings.t1 + i * settings.dt1;
    // Drops the holding current, which would otherwise stay in the row if RunTimeCourse failed and
    // wrote nothing.
    I = 0.0;
    RunTimeCourse(*pModel, settings, t, &I, p);
    pModel->GetVarianceAtTime(t, &variance);
    for (double value : {V, I, variance}) {
      ExportValue(value);
      if (toFile) ExportRawText("  ");
    }
    ExportEndOfLine();
  }
  EndExport();
}
