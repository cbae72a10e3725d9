#include <vector>

#include "core/model/Model.h"
#include "core/util/LuFactors.h"
#include "core/util/NumericArrays.h"
#include "core/util/PhysicalConstants.h"

namespace {

// The thermal voltage (V) of the effective charges, so that the admittance at
// low frequency is the slope of the steady-state current.
constexpr double kThermalVoltage = 0.025;
constexpr double kChargeScale = kElementaryCharge / kThermalVoltage;
constexpr double kCurrentScale = 1e-12 / kThermalVoltage;

}  // namespace

bool Model::CalcAdmittance(double voltage, double f, double* y1, double* y2) {
  if (!Solved) return false;
  if (NF != NS) {
    ShowError("The admittance needs a model without fast-equilibrium transitions");
    return false;
  }
  if (!(f > 0.0)) {
    ShowError("The admittance needs a frequency above 0");
    return false;
  }
  if (!SetVoltage(voltage, true)) return false;
  const int n = NS;
  const double w = kTwoPi * f;
  double p[MAXSTATESMODEL];
  if (!Markov::GetSteadyState(p)) return false;
  double** k = K;

  // M = i w I - G with G the generator in column form, and r the change of
  // the steady fluxes with the voltage, in units of the thermal voltage.
  NumMatrix<complex> M(0, n - 1, 0, n - 1);
  std::vector<complex> r(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    double exit = 0.0;
    double change = 0.0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      exit += k[i][j];
      M[i][j] = -k[j][i];
      const double inward = k[j][i] * p[j];
      const double outward = k[i][j] * p[i];
      change += GetCharge(j, i) * (ChargeFraction[i][j] * outward + ChargeFraction[j][i] * inward);
    }
    M[i][i] = complex(exit, w);
    r[i] = change;
  }
  // u = M^-1 r.
  LuFactors factors;
  if (!factors.Factor(M.Rows(), n, false)) return false;
  std::vector<complex>& u = r;
  factors.Solve(u.data());

  double sumA = 0.0;
  double sumB = 0.0;
  double sumC = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double z = GetCharge(j, i);
      sumA += z * k[j][i] * u[j].real();
      sumB += z * k[j][i] * u[j].imag();
      sumC += ChargeFraction[j][i] * z * z * k[j][i] * p[j];
    }
  double real = kChargeScale * (sumC + sumA);
  double imag = kChargeScale * sumB;

  double currents[MAXSTATESMODEL];
  for (int i = 0; i < n; ++i) currents[i] = States[i].I;
  SetVoltage(voltage + 1.0, true);
  double conductances[MAXSTATESMODEL];
  for (int i = 0; i < n; ++i) conductances[i] = (currents[i] - States[i].I) / -0.001;
  SetVoltage(voltage, true);
  double I = 0.0;
  if (!GetSteadyStateAllStates(&I, p, nullptr)) return false;
  for (int i = 0; i < n; ++i) {
    real += 1e-12 * conductances[i] * p[i] + kCurrentScale * currents[i] * u[i].real();
    imag += kCurrentScale * currents[i] * u[i].imag();
  }
  *y1 = real;
  *y2 = imag;
  return true;
}
