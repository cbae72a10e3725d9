/*
 * Derives the charge moved by each transition from how steeply its rate depends on voltage, and
 * turns state probabilities into a current. The automatic calculation fills Charge and
 * ChargeFraction pair by pair; GetCharge later reads the stored values, and CalcCurrent adds the
 * transporter and channel parts. Stored charges belong to the voltage and parameters of the
 * calculation that made them, so they change only when it runs again.
 */
#include <cmath>
#include <span>

#include "core/model/Model.h"
#include "core/util/PhysicalConstants.h"

namespace {

// Thermal voltage kT/e in mV.
constexpr double kThermalVoltage = 25.0;
constexpr double kNoCharge = 1e-100;

}  // namespace

void Model::CalcAutomaticCharges() {
  BuildParametersInForce();
  CalcAutomaticChargesInForce();
}

// Uses the parameters as they stand, so they must have been built beforehand; CalcAutomaticCharges
// does both steps.
void Model::CalcAutomaticChargesInForce() {
  // Without the automatic current function the transitions carry no charge;
  // charges of an earlier choice must not stay behind.
  if (!UseCurrentFunction || !AutomaticCurrentFunction) {
    for (int i = 0; i < NS; ++i)
      for (int j = 0; j < NS; ++j) Charge[i][j] = ChargeFraction[i][j] = 0.0;
    return;
  }
  const double* params = ParametersInForce();
  for (int i = 0; i < NS; ++i) {
    Charge[i][i] = ChargeFraction[i][i] = 0.0;
    for (int j = 0; j < i; ++j) {
      const double z = CalcTransitionCharge(i, j, params, &ChargeFraction[i][j]);
      Charge[i][j] = z;
      Charge[j][i] = -z;
      // The two fractions of a charged pair add up to 1; a pair without charge gets 0 for both.
      ChargeFraction[j][i] = std::fabs(z) <= kNoCharge ? 0.0 : 1.0 - ChargeFraction[i][j];
    }
  }
}

// Forward and backward effective charges of 0.3 and -0.7 give z = 1 and a fraction of 0.3, leaving
// 0.7 for the opposite direction. The threshold avoids dividing by a vanishing z.
double Model::CalcTransitionCharge(int i, int j, const double* params, double* fraction) {
  *fraction = 0.0;
  if (i < 0 || i >= NS || j < 0 || j >= NS || i == j) return 0.0;
  if (!RateInUse(i, j) && !RateInUse(j, i)) return 0.0;
  const double forward = CalcEffectiveCharge(i, j, params);
  const double backward = CalcEffectiveCharge(j, i, params);
  const double z = forward - backward;
  if (std::fabs(z) > kNoCharge) *fraction = forward / z;
  return z;
}

// Takes the slope of the logarithm of the rate over 1 mV, in units of the thermal voltage. A rate
// proportional to exp(V / 25) has a log difference of 0.04, giving a charge of 1. A rate that is
// not positive has no usable logarithm and counts as no charge.
double Model::CalcEffectiveCharge(int i, int j, const double* params) {
  const double k0 = EvaluateRateAt(i, j, V, params);
  if (!(k0 > 0.0)) return 0.0;
  const double k1 = EvaluateRateAt(i, j, V + 1.0, params);
  if (!(k1 > 0.0)) return 0.0;
  return (std::log(k1) - std::log(k0)) * kThermalVoltage;
}

// The rate is handed V / ScaleVRates, as everywhere else, so that the charge
// belongs to the rates the solver uses.
double Model::EvaluateRateAt(int i, int j, double voltage, const double* params) {
  if (i < 0 || i >= NS || j < 0 || j >= NS || !RateInUse(i, j) || !Rates[i][j]->Tree) return 0.0;
  // The variables must be evaluated for this same voltage first, because the rate's tree reads
  // them through w.
  EvaluateVariablesInForce(voltage);
  return Rates[i][j]->Tree->Eval(voltage / ScaleVRates, std::span<const double>(params, MAXPARAMETERS), {}, w,
                                 std::span<const FunctionEntry>(Functions, static_cast<std::size_t>(NFUNC)));
}

// Only the lower triangle is read, which makes the result antisymmetric whatever the upper one
// holds.
double Model::GetCharge(int i, int j) const {
  if (i < 0 || i >= NS || j < 0 || j >= NS || i == j) return 0.0;
  return i > j ? Charge[i][j] : -Charge[j][i];
}

double Model::CalcTransporterCurrent(double voltage, const double* p, double** k) {
  if (!AutomaticCurrentFunction) return EvalCurrentFunction(CurrentFunctionTree.get(), voltage, p, k);
  if (!p || !k) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < NS; ++i) {
    double moved = 0.0;
    for (int j = 0; j < NS; ++j)
      if (j != i) moved += GetCharge(i, j) * k[i][j];
    sum += p[i] * moved;
  }
  return kElementaryChargePicocoulomb * sum;
}

double Model::EvalCurrentFunction(FunctionNode* f, double voltage, const double* p, double** R) {
  // An absent function counts as zero current and raises no message, unlike a model that is not
  // ready.
  if (!f) return 0.0;
  if (!IsReady()) {
    ShowError("NOT READY");
    return 0.0;
  }
  BuildParametersInForce();
  return EvaluateExpression(f, voltage, p, R);
}

// The two parts are switched independently and add up when both are on; an unsolved model gives 0.
double Model::CalcCurrent(const double* p) {
  if (!Solved) return 0.0;
  double I = UseCurrentFunction ? CalcTransporterCurrent(V, p, StateRates) : 0.0;
  if (UseChannelCurrent)
    for (int k = 0; k < NS; ++k) I += p[k] * States[k].I;
  return I;
}
