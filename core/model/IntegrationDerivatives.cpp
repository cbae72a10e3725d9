#include <algorithm>
#include <limits>

#include "core/model/IntegrationState.h"
#include "core/model/Model.h"

namespace {

void MarkFailed(double* dydt, int n) { std::fill(dydt, dydt + n, std::numeric_limits<double>::quiet_NaN()); }

bool ParameterIndexInRange(int index) { return index >= 0 && index < MAXPARAMETERS; }

}  // namespace

double Model::GetLeakCurrent(double V) {
  const FunctionNode* leak = GetIntegrationState().LeakTree.get();
  if (!leak) return 0.0;
  BuildParametersInForce();
  return EvaluateExpression(leak, V / ScaleVRates);
}

void Model::MasterEquation(const double* p, double* dp) {
  if (NF == 1) dp[0] = 0.0;
  if (NF <= 1) return;
  double** k = K;
  for (int i = 0; i < NF; ++i) {
    double inflow = 0.0;
    double exit = 0.0;
    for (int j = 0; j < NF; ++j) {
      if (j == i) continue;
      inflow += k[j][i] * p[j];
      exit += k[i][j];
    }
    dp[i] = inflow - p[i] * exit;
  }
}

// The vector holds the effective states; the current reads every state, so
// each group's share is spread over its members first.
double Model::EffectiveCurrent(const double* q) {
  double all[MAXSTATESMODEL] = {};
  ExpandToAllStates(q, all);
  return CalcCurrent(all);
}

// A voltage at which the model cannot be evaluated makes every derivative
// not a number, so that the step is rejected and the interval reported.
void Model::Derivative(double t, const double* y, double* dydt, void* context) {
  IntegrationState& s = *static_cast<IntegrationState*>(context);
  Model& m = *s.StimulusModel;
  if (!m.SetVoltage(s.Stimulus(t, s.StimulusTag), false)) return MarkFailed(dydt, m.NF);
  m.MasterEquation(y, dydt);
}

void Model::DerivativeRsCm(double t, const double* y, double* dydt, void* context) {
  IntegrationState& s = *static_cast<IntegrationState*>(context);
  Model& m = *s.StimulusModel;
  const double Vc = s.Stimulus(t, s.StimulusTag);
  const double Vm = y[s.Dimension - 1];
  s.MembraneVoltage = Vm;
  if (!m.SetVoltage(Vm, false)) return MarkFailed(dydt, s.Dimension);
  const double leak = m.GetLeakCurrent(Vm);
  m.MasterEquation(y, dydt);
  const double channel = m.EffectiveCurrent(y);
  // Currents in A, the time constant in s and the capacitance in F.
  const double ionic = 1e-9 * (s.NChannels * channel + leak);
  const double tau = s.Rs * s.Cm * 1e-6;
  const double capacitance = s.Cm * 1e-12;
  dydt[s.Dimension - 1] = (Vc - Vm) / tau - ionic / capacitance;
  s.TotalCurrent = 1000.0 * (Vc - Vm) / s.Rs;
  s.IonicCurrent = 1e9 * ionic;
}

void Model::DerivativeReservoirs(double t, const double* y, double* dydt, void* context) {
  IntegrationState& s = *static_cast<IntegrationState*>(context);
  Model& m = *s.StimulusModel;
  const double V = s.Stimulus(t, s.StimulusTag);
  int k = m.NF;
  for (Reservoir& r : m.Reservoirs) {
    if (!r.Use) continue;
    r.Inside = y[k];
    r.Outside = y[k + 1];
    if (ParameterIndexInRange(r.InsideIndex)) m.A[r.InsideIndex] = r.Inside;
    if (ParameterIndexInRange(r.OutsideIndex)) m.A[r.OutsideIndex] = r.Outside;
    k += 2;
  }
  s.MembraneVoltage = V;
  if (!m.SetVoltage(V, false)) return MarkFailed(dydt, s.Dimension);
  m.MasterEquation(y, dydt);

  // The flux texts read p[i] and R[i][j] over the model's states.
  double all[MAXSTATESMODEL] = {};
  m.ExpandToAllStates(y, all);
  double** stateRates = m.StateRates;
  m.BuildParametersInForce();
  k = m.NF;
  for (Reservoir& r : m.Reservoirs) {
    if (!r.Use) continue;
    r.Flux = m.EvaluateExpression(r.FluxTree.get(), V, all, stateRates);
    const double moved = s.NChannels * r.Flux;
    dydt[k] = -moved / m.InternalVolume;
    dydt[k + 1] = moved / m.ExternalVolume;
    k += 2;
  }
}
