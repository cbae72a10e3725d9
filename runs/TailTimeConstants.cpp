/*
 * Takes each pulse pair from the holding potential through pulse 1 to the prepared jump to pulse
 * 2, and exports that jump's time constants and amplitudes.
 */
#include "core/util/ModelLimits.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"

void PlotView::TailTimeConstants() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings)) return;
  pModel->UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  if (NoDrawing) return;
  double I = 0.0;
  double p[MAXSTATESMODEL] = {};
  for (int k = 0; k < settings.NPulses; ++k) {
    const Pulse pulse = PulseOf(settings, k);
    StartAtHoldingPotential(*this, &I, p);
    pModel->SetVoltage(pulse.V1, true);
    PrepareRunJump(*this, p);
    // Leaves in p the state at the end of pulse 1, from which the next jump is prepared.
    RunTimeCourse(*pModel, settings, pulse.T1, &I, p);
    pModel->SetVoltage(pulse.V2, true);
    PrepareRunJump(*this, p);
    if (!Exporting) continue;
    int m = 0;
    double taus[MAXSTATESMODEL] = {}, amps[MAXSTATESMODEL + 1] = {};
    pModel->GetTausAndAmplitudes(&m, taus, amps);
    for (double value : {settings.VHold, pulse.V1, pulse.T1, pulse.V2, amps[0]}) ExportValue(value);
    // amps[0] has no time constant, so taus[i] pairs with amps[i + 1]; m = 2 gives a row of 9
    // values.
    for (int i = 0; i < m; ++i) {
      ExportValue(taus[i]);
      ExportValue(amps[i + 1]);
    }
    ExportEndOfLine();
  }
}
