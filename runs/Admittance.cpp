#include <cassert>
#include <cmath>
#include <complex>
#include <memory>
#include <optional>
#include <string>

#include "core/expr/FunctionParser.h"
#include "core/model/IntegrationState.h"
#include "core/util/Alert.h"
#include "core/util/Clipboard.h"
#include "core/util/NumberText.h"
#include "core/util/PhysicalConstants.h"
#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/FindMembraneVoltage.h"
#include "runs/PlotView.h"
#include "runs/SweepSteps.h"

namespace {
// One line of the table: the membrane voltage (mV), the admittance (S) and
// the estimates of the sine-wave method: access resistance (Ohm),
// capacitance (F) and membrane resistance (Ohm).
struct AdmittanceRow {
  double Vm = 0.0, y1 = 0.0, y2 = 0.0, Ra = 0.0, Cm = 0.0, Rm = 0.0;
};

// The admittance seen through the series resistance with the capacitance
// and the leak in parallel, and the three estimates. The conductance of the
// estimates is the one the method measures: the total steady current over
// the command voltage V.
void SeenThroughSeriesResistance(Model& model, const Params& settings, double V, double omega, AdmittanceRow& row) {
  row.y1 += (model.GetLeakCurrent(row.Vm + 1.0) - model.GetLeakCurrent(row.Vm)) * 1e-9;
  row.y2 += omega * settings.Cm * 1e-12;
  const std::complex<double> Yc(row.y1, row.y2), gs(1e-6 / settings.Rs, 0.0);
  const std::complex<double> Y = gs * Yc / (gs + Yc);
  row.y1 = Y.real();
  row.y2 = Y.imag();
  const double G =
      std::fabs(V) < 1e-10 ? 0.0 : SteadyStateTotalCurrent(row.Vm, &model, settings.NChannels) / (0.001 * V);
  const double P = row.y1 * row.y1 + row.y2 * row.y2 - G * row.y1;
  const double Q = (row.y1 - G) * (row.y1 - G) + row.y2 * row.y2;
  row.Ra = (row.y1 - G) / P;
  row.Cm = P * P / (omega * row.y2 * Q);
  row.Rm = Q / (G * P);
}

void AppendRow(const AdmittanceRow& row, std::string& table) {
  int first = 1;
  for (double value : {row.Vm, row.y1, row.y2, row.Ra, row.Cm, row.Rm}) AppendValue(&first, value, &table);
}

// The number of command voltages from VLeft towards Vright by |dV|, 1 mV
// for a step below 1e-100.
std::optional<int> CountCommandVoltages(const Params& settings, double* dV) {
  double step = std::fabs(settings.AdmittanceDV);
  if (!(step >= 1e-100)) step = 1.0;
  const bool falling = settings.VLeft > settings.Vright;
  *dV = falling ? -step : step;
  return falling ? CountRunSweepValues(-settings.VLeft, -settings.Vright, step)
                 : CountRunSweepValues(settings.VLeft, settings.Vright, step);
}
}  // namespace

void PlotView::Admittance() {
  if (!TakeReadyModel()) return;
  Params& settings = Frame().Settings;
  assert(Dialogs != nullptr);
  if (!Dialogs->EditAdmittanceSettings(settings)) return;
  // The series conductance is 1e-6 / Rs.
  if (settings.UseRsCmLeak && !(std::fabs(settings.Rs) > 0.0)) {
    Sorry("RS (MOhm) must not be 0 with \"Use Rs, Cm, Leak\"");
    return;
  }
  const double f = settings.FilterFreq, omega = kTwoPi * f;
  double dV = 0.0;
  const std::optional<int> count = CountCommandVoltages(settings, &dV);
  if (!count) return;

  WaitCursor wait;
  // A leak function that does not compile is no leak. The integration state
  // keeps the tree for the runs with series resistance that follow.
  std::unique_ptr<FunctionNode> leak = FunctionParser().Compile(settings.LeakFunction);
  if (settings.UseRsCmLeak) {
    IntegrationState& integration = GetIntegrationState();
    integration.LeakText = settings.LeakFunction;
    integration.LeakTree = std::move(leak);
  }
  const int N = settings.NChannels;
  std::string table;
  for (int j = 0; j < *count; ++j) {
    const double V = settings.VLeft + j * dV;
    if (j > 0) table += "\r\n";
    AdmittanceRow row;
    row.Vm = settings.UseRsCmLeak ? FindMembraneVoltage(pModel, V, settings.Rs, N) : V;
    if (std::isnan(row.Vm)) {
      table += "no membrane voltage found for the command voltage " + NumberText(V, 6);
      continue;
    }
    pModel->SetVoltage(row.Vm, true);
    if (!pModel->CalcAdmittance(row.Vm, f, &row.y1, &row.y2)) {
      Alert("Could not calculate the admittance at v = " + NumberText(row.Vm, 5));
      return;
    }
    row.y1 *= N;
    row.y2 *= N;
    if (settings.UseRsCmLeak) SeenThroughSeriesResistance(*pModel, settings, V, omega, row);
    AppendRow(row, table);
  }
  CopyToClipboard(table);
}
