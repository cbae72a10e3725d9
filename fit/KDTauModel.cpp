/*
 * Computes what the model predicts for measured dissociation constants and relaxation times. For
 * each KD row it builds a dose-response curve from steady-state currents and fits it; for each tau
 * row it takes a time constant straight from the model or fits exponentials to a simulated voltage
 * jump. The results go into the model arrays of the data, in row order, where a cost can compare
 * them with the measurements.
 */
#include "fit/KDTauModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/engine/FitKD.h"
#include "core/engine/Simplex.h"
#include "core/model/Model.h"
#include "core/model/ScopedParameter.h"
#include "core/util/Alert.h"
#include "core/util/LinearAlgebra.h"
#include "core/util/TextHelpers.h"
#include "fit/KDTauData.h"
#include "protocols/Params.h"

namespace {
constexpr int kMaxConcentrations = 9999;
constexpr int kMaxSamples = 4999;

bool DoseParamInRange(int j) { return j >= 0 && j < MAXPARAMETERS; }

// The k-th of n sorted values with k clamped into 0..n-1; 0.0 when there are
// none, which makes the cost infinite.
double Pick(const double* values, int n, int k) { return n < 1 ? 0.0 : values[std::clamp(k, 0, n - 1)]; }
}  // namespace

bool CurrentAtConcentration(Model& m, const Params& s, double V, double c, double* I) {
  *I = 0.0;
  if (!m.IsReady()) return false;
  const int j = s.DoseConcParam;
  if (!DoseParamInRange(j)) {
    Alert("The concentration parameter " + IntToString(j) + " lies outside the parameter array");
    return false;
  }
  // The concentration replaces parameter j only within this scope, so SetVoltage must follow it to
  // evaluate the model at that dose.
  const ScopedParameter dose(m, j, c);
  double p[MAXSTATESMODEL];
  double current = 0.0;
  bool solved = m.SetVoltage(V, true);
  if (solved) solved = s.AllStates ? m.GetSteadyStateAllStates(&current, p, nullptr) : m.GetSteadyState(&current, p);
  if (solved) *I = current;
  return solved;
}

int TimeConstantsAtConcentration(Model& m, const Params& s, double V, double c, double* taus,
                                 const EigenvalueWarning& warn) {
  const int j = s.DoseConcParam;
  if (!m.IsReady() || !DoseParamInRange(j)) return 0;
  int n = 0;
  {
    const ScopedParameter dose(m, j, c);
    // One eigenvalue is the zero of the equilibrium, so 4 effective states give 3 time constants.
    // On failure n stays 0 and the sort gets an empty range.
    if (m.SetVoltage(V, true) && m.GetTimeConstants(taus)) n = m.GetNEffectiveStates() - 1;
    if (warn) warn(m.ComplexEigenvalues != 0);
  }
  // Fastest first, so that an index into them names the same relaxation
  // wherever the parameters move.
  std::sort(taus, taus + n);
  return n;
}

void CalcKDTauModel(Model& m, KDTauData& data, const Params& s, const EigenvalueWarning& warn) {
  data.Fitted = 1;

  const int n = std::clamp(s.nc + 1, 1, kMaxConcentrations);
  const double lo = std::min(s.c1, s.c2), hi = std::max(s.c1, s.c2);
  std::vector<double> conc(n), f(n), fit(n);
  // Concentrations are spaced by a constant factor: 1 to 100 with n = 4 gives 1, 3.16, 10 and
  // 31.6.
  for (int i = 0; i < n; ++i) conc[i] = lo * std::exp(i * std::log(hi / lo) / n);
  for (int j = 0; j < data.NKD; ++j) {
    double I0 = 0.0;
    CurrentAtConcentration(m, s, data.X[j], s.c0, &I0);
    // Avoids dividing by a vanishing reference current, which a failed solve also yields; the
    // curve then keeps its raw currents.
    if (std::fabs(I0) < 1e-60) I0 = 1.0;
    for (int i = 0; i < n; ++i) {
      double I = 0.0;
      CurrentAtConcentration(m, s, data.X[j], conc[i], &I);
      f[i] = I / I0;
    }
    double kd = 0.0, scale = 1.0;
    FitKD(conc.data(), f.data(), fit.data(), n, 0, &kd, &scale, s.DoseBlock != 0);
    data.KDModel[j] = kd;
  }

  const int k = s.TauToFit >= 100 ? 0 : s.TauToFit;
  double taus[MAXSTATESMODEL];
  if (s.TrueTaus != 0) {
    for (int i = 0; i < data.NTau; ++i) {
      const int nt = TimeConstantsAtConcentration(m, s, data.C2[i], data.C1[i], taus, warn);
      data.TauModel[i] = Pick(taus, nt, k);
    }
    return;
  }

  const int dose = s.DoseConcParam;
  if (!DoseParamInRange(dose)) return;
  const int nd = std::clamp(std::abs(s.NDataTauFit), 1, kMaxSamples);
  std::vector<double> y(nd);
  double p0[MAXSTATESMODEL];
  double p[MAXSTATESMODEL];
  for (int i = 0; i < data.NTau; ++i) {
    const double V = data.C2[i], c = data.C1[i];
    const int nt = TimeConstantsAtConcentration(m, s, V, c, taus, warn);
    // A row that cannot be simulated keeps 0, which makes the logarithmic cost infinite.
    data.TauModel[i] = 0.0;
    if (nt < 1) continue;
    // Toff is either a time or a multiple of the fastest time constant, taus[0].
    const double t0 = s.FixedOffset != 0 ? std::fabs(s.Toff) : std::fabs(s.Toff * taus[0]);
    // The samples span FoldTauExp measured time constants: tau 10, factor 5 and 100 samples give a
    // dt of 0.5.
    const double dt = data.Tau[i] * s.FoldTauExp / nd;
    const int ns = s.AllStates != 0 ? m.GetNStates() : m.GetNEffectiveStates();
    int nexp = s.FitHowManyExps;
    // A model with ns states relaxes with at most ns - 1 exponentials, so 5 requested for 4 states
    // become 3.
    if (nexp >= ns) nexp = ns - 1;
    nexp = std::clamp(nexp, 1, Simplex::MaxParameters);
    const int kf = std::clamp(s.TauToFit, 0, nexp - 1);
    const double vhold = V >= 0.0 ? s.VHoldForVPos : s.VHoldForVNeg;

    bool ok = false;
    {
      const ScopedParameter concentration(m, dose, c);
      double I = 0.0;
      // The order matters: p0 is the steady state at the holding voltage, and the jump starts from
      // it only after the model has moved to V.
      ok = m.SetVoltage(vhold, true) &&
           (s.AllStates != 0 ? m.GetSteadyStateAllStates(&I, p0, nullptr) : m.GetSteadyState(&I, p0)) &&
           m.SetVoltage(V, true) && (s.AllStates != 0 ? m.PrepareJumpAllStates(p0) : m.PrepareJump(p0));
      if (warn) warn(m.ComplexEigenvalues != 0);
      for (int j = 0; ok && j < nd; ++j) {
        const double t = t0 + j * dt;
        ok = s.AllStates != 0 ? m.GetTimeCourseAllStates(t, &y[j], p) : m.GetTimeCourse(t, &y[j], p);
      }
    }
    if (!ok) continue;

    // Rates per sample, the constant as a last rate 0. Surplus exponentials
    // beyond the model's time constants start at its slowest.
    std::vector<double> x(nexp), kept(nexp), rates(nexp + 1, 0.0), coeffs(nexp + 1);
    // Slowest first: with 2 time constants and 3 exponentials, the indices are 1, 1, 0.
    for (int r = 0; r < nexp; ++r) x[r] = dt / taus[std::min(nexp - 1 - r, nt - 1)];
    kept = x;
    auto simplex = std::make_unique<Simplex>();
    simplex->Init(std::fabs(s.StepSizeTauFit), x.data(), nexp);
    double best = 1e300;
    for (int it = 0; it < s.Niter; ++it) {
      std::copy(x.begin(), x.end(), rates.begin());
      double ssq = 0.0;
      // The simplex moves only the rates; the amplitudes are obtained anew for each trial.
      GetExCoeffs(nexp + 1, nd, y.data(), rates.data(), coeffs.data(), 1, &ssq);
      if (ssq < best) {
        best = ssq;
        kept = x;
      }
      simplex->NextPoint(x.data(), ssq);
    }
    std::vector<double> fitted(nexp);
    // Back from rates per sample to times, then sorted because the search may swap the
    // exponentials and kf counts from the fastest.
    for (int r = 0; r < nexp; ++r) fitted[r] = dt / kept[r];
    std::sort(fitted.begin(), fitted.end());
    data.TauModel[i] = fitted[kf];
  }
}
