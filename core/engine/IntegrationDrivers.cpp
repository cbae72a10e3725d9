/*
 * Sets up and steps the time integration of a model in three variants: under a prescribed voltage,
 * with the membrane voltage as an extra unknown, and with two extra unknowns per reservoir in use.
 * An Init function checks its input, fills the integration state and gives the Runge-Kutta
 * integrator the variant's derivative; the matching stepping function then advances the caller's
 * vector in place by one sample interval and delivers the current. Init must have succeeded first,
 * for the same variant and model, or the step is refused. Failures show a box and return false.
 */
#include <string>

#include "core/engine/IntegrationState.h"
#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"

namespace {

constexpr double kTolerance = 1e-8;
constexpr double kTwoPi = 6.283185307179586;
constexpr const char* kPlain = "numerically integrate";
constexpr const char* kExtended = "numericall integrate";

std::string In(const char* what, const char* where) { return std::string(what) + " in " + where; }

// Kinds 0 to 2 ignore f; for other kinds a null f comes back as null and SetStimulus refuses it.
StimulusFunction SelectStimulus(int stimKind, StimulusFunction f) {
  switch (stimKind) {
    case 0:
      return RampVoltage;
    case 1:
      return SineVoltage;
    case 2:
      return ConstantVoltage;
    default:
      return f;
  }
}

bool SetStimulus(IntegrationState& s, int stimKind, StimulusFunction f, double duration, double vStart, double vEnd,
                 double freq, const char* where) {
  s.Stimulus = SelectStimulus(stimKind, f);
  if (!s.Stimulus) {
    Alert(In("No stimulus function", where));
    return false;
  }
  s.V0 = vStart;
  s.V1 = vEnd;
  // With freq 50 this is 0.314 radians per time unit, a period of 20 units.
  s.Omega = freq * kTwoPi * 0.001;
  // Callers have checked duration > 0, so the division is defined; -80 to 20 over 50 gives 2 per
  // time unit.
  s.Slope = (vEnd - vStart) / duration;
  return true;
}

const std::string& NoLeak() {
  static const std::string text = "0";
  return text;
}

// The leak function text compiled, or the function 0 when it does not compile.
void CompileLeakFunction(IntegrationState& s, const std::string& text) {
  s.LeakText = text;
  s.SetLeakTree(nullptr);
  s.SetLeakTree(FunctionParser().Compile(s.LeakText));
  if (s.LeakTree) return;
  // One box per state while the flag stays set; later failures fall back to 0 silently.
  if (!s.LeakWarningShown) {
    Alert("Error parsing leak function - will use: 0");
    s.LeakWarningShown = true;
  }
  s.LeakText = NoLeak();
  s.SetLeakTree(FunctionParser().Compile(s.LeakText));
  if (!s.LeakTree) Alert("ERROROOR PARSING 0");
}

}  // namespace

bool Model::CheckIntegrationStart(double duration, double sampleTime, const char* where) {
  if (!Solved) {
    Alert(In("Not initialized", where));
    return false;
  }
  if (!IsReady()) {
    Alert(In("Not ready", where));
    return false;
  }
  // Written as a negation so that NaN is refused too, here and for duration.
  if (!(sampleTime > 0.0)) {
    Alert(In("SampleTime<=0.0", where));
    return false;
  }
  if (!(duration > 0.0)) {
    Alert(In("Time<=0.0", where));
    return false;
  }
  return true;
}

bool Model::IntegrateInterval(double* y, const char* where) {
  const double start = Integrator.Time;
  switch (Integrator.Integrate(y, start, start + Integrator.SampleInterval)) {
    case RungeKutta::Outcome::Reached:
      // Time moves on only after a completed interval, to the same end that was given to the
      // integrator.
      Integrator.Time = start + Integrator.SampleInterval;
      return true;
    case RungeKutta::Outcome::StepLimit:
      Alert(In("Interval not completed within 50000 steps", where));
      return false;
    case RungeKutta::Outcome::RejectionLimit:
      Alert(In("Step size control failed (derivative not a number or too large)", where));
      return false;
    case RungeKutta::Outcome::NotInitialised:
      break;
  }
  Alert(In("Not initialized", where));
  return false;
}

bool Model::InitNumericalIntegration(double duration, double sampleTime, int stimKind, StimulusFunction f,
                                     double vStart, double vEnd, double freq, int tag) {
  if (!CheckIntegrationStart(duration, sampleTime, kPlain)) return false;
  IntegrationState& s = GetIntegrationState();
  if (!SetStimulus(s, stimKind, f, duration, vStart, vEnd, freq, kPlain)) return false;
  Integrator.SampleInterval = sampleTime;
  s.StimulusModel = this;
  s.StimulusTag = tag;
  if (!Integrator.Init(NF, kTolerance, sampleTime / 10, 0.0, &Model::Derivative, &s)) {
    Alert("Could not initialize RungeKutta");
    return false;
  }
  Integrator.Time = 0.0;
  return true;
}

bool Model::NumericallyIntegrate(double* p, double* current) {
  if (!p) {
    Alert(In("pstart not valid", kPlain));
    return false;
  }
  IntegrationState& s = GetIntegrationState();
  // StimulusModel catches a state that another model's Init has since claimed; the derivative
  // catches another variant set up on this integrator.
  if (Integrator.Derivative != &Model::Derivative || s.StimulusModel != this) {
    Alert(In("Not initialized", kPlain));
    return false;
  }
  if (!IntegrateInterval(p, kPlain)) return false;
  // Time is already the end of the interval, so voltage and current belong to the same instant as
  // p.
  SetVoltage(s.Stimulus(Integrator.Time, s.StimulusTag), false);
  *current = EffectiveCurrent(p);
  return true;
}

bool Model::InitNumericalIntegrationRsCm(double duration, double rs, double cm, int nChannels, double sampleTime,
                                         int stimKind, StimulusFunction f, double vStart, double vEnd, double freq,
                                         const std::string& leakFunction, int tag) {
  if (!CheckIntegrationStart(duration, sampleTime, kExtended)) return false;
  IntegrationState& s = GetIntegrationState();
  if (!SetStimulus(s, stimKind, f, duration, vStart, vEnd, freq, kExtended)) return false;
  Integrator.SampleInterval = sampleTime;
  s.StimulusModel = this;
  s.StimulusTag = tag;
  s.NChannels = nChannels;
  s.Rs = rs;
  s.Cm = cm;
  CompileLeakFunction(s, leakFunction);
  // One entry more than the states: y[NF] is the membrane voltage, which the caller must supply in
  // the start vector.
  s.Dimension = NF + 1;
  if (!Integrator.Init(s.Dimension, kTolerance, sampleTime / 10, 0.0, &Model::DerivativeRsCm, &s)) {
    Alert("Could not initialize RungeKutta");
    return false;
  }
  Integrator.Time = 0.0;
  return true;
}

bool Model::NumericallyIntegrateRsCm(double* y, double* totalCurrent, double* ionicCurrent, double* membraneVoltage) {
  if (!y) {
    Alert(In("pstart not valid", kExtended));
    return false;
  }
  IntegrationState& s = GetIntegrationState();
  if (Integrator.Derivative != &Model::DerivativeRsCm || s.StimulusModel != this) {
    Alert(In("Not initialized", kExtended));
    return false;
  }
  if (!IntegrateInterval(y, kExtended)) return false;
  // The model follows the integrated membrane voltage here, not the stimulus as in
  // NumericallyIntegrate.
  SetVoltage(y[s.Dimension - 1], false);
  *totalCurrent = s.TotalCurrent;
  *ionicCurrent = s.IonicCurrent;
  *membraneVoltage = s.MembraneVoltage;
  return true;
}

bool Model::InitNumericalIntegrationReservoirs(double duration, int nTransporters, double sampleTime,
                                               StimulusFunction f, double v, int tag) {
  if (!CheckIntegrationStart(duration, sampleTime, kExtended)) return false;
  int used = 0;
  for (const Reservoir& r : Reservoirs) {
    if (!r.Use) continue;
    ++used;
    if (r.InsideIndex < 0 || r.InsideIndex >= MAXPARAMETERS || r.OutsideIndex < 0 ||
        r.OutsideIndex >= MAXPARAMETERS) {
      Alert(In("Reservoir parameter index outside 0..499", kExtended));
      return false;
    }
  }
  if (!f) {
    Alert(In("No stimulus function", kExtended));
    return false;
  }
  IntegrationState& s = GetIntegrationState();
  s.Stimulus = f;
  Integrator.SampleInterval = sampleTime;
  s.StimulusTag = tag;
  s.NChannels = nTransporters;
  s.StimulusModel = this;
  // Two entries per used reservoir follow the states: NF = 6 with 2 used gives 10.
  s.Dimension = NF + 2 * used;
  s.ReservoirHoldVoltage = v;
  if (!Integrator.Init(s.Dimension, kTolerance, sampleTime / 10, 0.0, &Model::DerivativeReservoirs, &s)) {
    Alert("Could not initialize RungeKutta");
    return false;
  }
  Integrator.Time = 0.0;
  return true;
}

bool Model::NumericallyIntegrateReservoirs(double* y, double* current) {
  if (!y) {
    Alert(In("pstart not valid", kExtended));
    return false;
  }
  IntegrationState& s = GetIntegrationState();
  if (Integrator.Derivative != &Model::DerivativeReservoirs || s.StimulusModel != this) {
    Alert(In("Not initialized", kExtended));
    return false;
  }
  if (!IntegrateInterval(y, kExtended)) return false;
  double sum = 0.0;
  // Only the state probabilities are clamped and rescaled; the reservoir entries behind them stay
  // as integrated. 0.6, -0.1, 0.5 becomes 0.6, 0, 0.5 and, divided by 1.1, about 0.545, 0, 0.455.
  // The next interval starts from these values if the caller passes y on.
  for (int i = 0; i < NF; ++i) {
    if (y[i] < 0.0) y[i] = 0.0;
    sum += y[i];
  }
  // Also refuses a NaN sum, since a NaN entry passes the clamp.
  if (!(sum > 0.0)) {
    Alert(In("No probability left", kExtended));
    return false;
  }
  for (int i = 0; i < NF; ++i) y[i] /= sum;
  // The slopes are discarded; the derivative is evaluated again because y has changed since the
  // integration, so that whatever it sets matches the corrected y before the current is taken. The
  // array must hold Dimension entries.
  double scratch[MAXSTATESMODEL + 2 * NRESERVOIRS];
  DerivativeReservoirs(Integrator.Time, y, scratch, &s);
  *current = EffectiveCurrent(y);
  return true;
}
