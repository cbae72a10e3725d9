/*
 * Solves Vc = Vm + Rs * I(Vm) for Vm by widening a bracket around 0 mV until the residual changes
 * sign, then halving it. Each residual sets the model's voltage, so the model stays at the last
 * voltage tried.
 */
#include "runs/FindMembraneVoltage.h"

#include <cmath>

#include "core/model/Model.h"
#include "core/util/ModelLimits.h"

namespace {
// The widenings of the bracket and the halvings of the bisection.
constexpr int kMaxWidenings = 500;
constexpr int kMaxHalvings = 500;
// A residual below this (mV) counts as a zero.
constexpr double kZero = 0.001;

bool IsZero(double r) { return std::fabs(r) < kZero; }
}  // namespace

double SteadyStateTotalCurrent(double V, Model* m, int n) {
  double I = 0.0;
  double p[MAXSTATESMODEL];
  if (!m->SetVoltage(V, true) || !m->GetSteadyStateAllStates(&I, p, nullptr)) return std::nan("");
  return n * I * 1e-12 + m->GetLeakCurrent(V) * 1e-12;
}

double FindMembraneVoltage(Model* m, double Vc, double Rs, int n) {
  if (!m->IsReady()) return 0.0;
  // MOhm to Ohm is 1e6 and V to mV is 1e3: with Rs 10, a current of 1e-9 A drops 10 mV.
  const double k = Rs * 1e9;
  auto residual = [&](double Vm) { return Vc - Vm - k * SteadyStateTotalCurrent(Vm, m, n); };

  const double r0 = residual(0.0);
  if (IsZero(r0)) return 0.0;
  double d = 10.0;
  double rPlus = residual(d);
  if (IsZero(rPlus)) return d;
  double a = 0.0, b = 0.0, ra = 0.0;
  bool bracketed = false;
  for (int i = 0; i < kMaxWidenings && !bracketed; ++i) {
    const double rMinus = residual(-d);
    if (IsZero(rMinus)) return -d;
    bracketed = true;
    if (rPlus * r0 < 0.0) {
      a = 0.0, b = d, ra = r0;
    } else if (r0 * rMinus < 0.0) {
      a = -d, b = 0.0, ra = rMinus;
    } else if (rPlus * rMinus < 0.0) {
      // Reached only when r0 is NaN, since otherwise one of the two ends differs in sign from r0.
      a = -d, b = d, ra = rMinus;
    } else {
      bracketed = false;
      d *= 1.2;
      rPlus = residual(d);
      if (IsZero(rPlus)) return d;
    }
  }
  if (!bracketed) return std::nan("");
  for (int i = 0; i < kMaxHalvings; ++i) {
    const double mid = (a + b) / 2;
    const double rMid = residual(mid);
    if (IsZero(rMid)) return mid;
    // Equal signs at a and mid put the zero in the upper half; ra stays the residual at a.
    if (ra * rMid >= 0.0) {
      a = mid;
      ra = rMid;
    } else {
      b = mid;
    }
  }
  return std::nan("");
}
