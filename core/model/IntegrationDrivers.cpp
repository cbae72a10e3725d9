/*
 * Sets up and advances three kinds of numerical integration: the plain one under a voltage
 * stimulus, one with series resistance and membrane capacitance, and one with reservoirs. An
 * initialise operation checks its input, fills the shared IntegrationState record and starts the
 * integrator with the derivative function of its kind. The matching advance operation then moves
 * the caller's vector on by one sample interval per call and returns the current. Because the
 * record is shared, initialising another model or another kind ends the previous run: its advance
 * operation then refuses.
 */
#include <string>

#include "core/model/IntegrationState.h"
#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/PhysicalConstants.h"

namespace {

constexpr double kTolerance = 1e-8;
constexpr const char* kPlain = "numerically integrate";
constexpr const char* kExtended = "numericall integrate";

std::string In(const std::string& what, const char* where) { return what + " in " + where; }

// The caller's function counts only for kinds other than 0, 1 and 2. A null function there is
// passed on, and SetStimulus turns it into an alert.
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

// The slope divides by duration, so CheckIntegrationStart has to come first. A ramp from -80 to 20
// over a duration of 100 gets slope 1; a freq of 1000 gives Omega = 2 pi per unit of time.
bool SetStimulus(IntegrationState& s, int stimKind, StimulusFunction f, double duration, double vStart, double vEnd,
                 double freq, const char* where) {
  s.Stimulus = SelectStimulus(stimKind, f);
  if (!s.Stimulus) {
    Alert(In("No stimulus function", where));
    return false;
  }
  s.V0 = vStart;
  s.V1 = vEnd;
  s.Omega = freq * kTwoPi * 0.001;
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
  s.LeakTree = FunctionParser().Compile(s.LeakText);
  if (s.LeakTree) return;
  // The flag lives in the shared record, so a text that keeps failing alerts once until
  // ResetLeakFunctionWarning clears it.
  if (!s.LeakWarningShown) {
    Alert("Error parsing leak function - will use: 0");
    s.LeakWarningShown = true;
  }
  s.LeakText = NoLeak();
  s.LeakTree = FunctionParser().Compile(s.LeakText);
  if (!s.LeakTree) Alert("ERROROOR PARSING 0");
}

// Prepares the integrator for n equations with the first trial step of a
// tenth of the sample interval and starts its clock.
bool StartIntegrator(RungeKutta& integrator, int n, double sampleTime, DerivativeFunction derivative,
                     IntegrationState& s) {
  // The record's address is the context that the derivative functions cast back to
  // IntegrationState, so it must be this type and outlive the run.
  if (!integrator.Init(n, kTolerance, sampleTime / 10, 0.0, derivative, &s)) {
    Alert("Could not initialize RungeKutta");
    return false;
  }
  integrator.Time = 0.0;
  return true;
}

// The checks of every advance: a vector to integrate, and an integration of
// this kind prepared for this model.
bool CanAdvance(const Model& model, const double* y, DerivativeFunction derivative, const char* where) {
  if (!y) {
    Alert(In("pstart not valid", where));
    return false;
  }
  // The derivative pointer tells the kind of run apart, and StimulusModel tells whether another
  // model has taken over the record since.
  if (model.Integrator.Derivative != derivative || GetIntegrationState().StimulusModel != &model) {
    Alert(In("Not initialized", where));
    return false;
  }
  return true;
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
  // Written as a negated comparison so that a value that is not a number is refused as well.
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

// Advances y from Integrator.Time by one SampleInterval. The clock is set to the interval's end
// only when that end was reached; the other outcomes alert and return false.
bool Model::IntegrateInterval(double* y, const char* where) {
  const double start = Integrator.Time;
  switch (Integrator.Integrate(y, start, start + Integrator.SampleInterval)) {
    case RungeKutta::Outcome::Reached:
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

// The vector to integrate has NF components, the probabilities of the effective states.
bool Model::InitNumericalIntegration(double duration, double sampleTime, int stimKind, StimulusFunction f,
                                     double vStart, double vEnd, double freq, int tag) {
  if (!CheckIntegrationStart(duration, sampleTime, kPlain)) return false;
  IntegrationState& s = GetIntegrationState();
  if (!SetStimulus(s, stimKind, f, duration, vStart, vEnd, freq, kPlain)) return false;
  Integrator.SampleInterval = sampleTime;
  s.StimulusModel = this;
  s.StimulusTag = tag;
  return StartIntegrator(Integrator, NF, sampleTime, &Model::Derivative, s);
}

bool Model::NumericallyIntegrate(double* p, double* current) {
  if (!CanAdvance(*this, p, &Model::Derivative, kPlain) || !IntegrateInterval(p, kPlain)) return false;
  IntegrationState& s = GetIntegrationState();
  // Puts the model at the voltage of the interval's end, since the integrator may have evaluated
  // its last derivative at another time. EffectiveCurrent needs the rates of this voltage but no
  // solved relaxation, hence false.
  SetVoltage(s.Stimulus(Integrator.Time, s.StimulusTag), false);
  *current = EffectiveCurrent(p);
  return true;
}

// Integrates the membrane voltage along with the probabilities. It is the last component: with NF
// = 3 the vector has 4 entries and y[3] is the voltage, which the caller must give a starting
// value.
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
  // Must precede the start of the integration, because the derivative takes the leak current from
  // the tree compiled here.
  CompileLeakFunction(s, leakFunction);
  s.Dimension = NF + 1;
  return StartIntegrator(Integrator, s.Dimension, sampleTime, &Model::DerivativeRsCm, s);
}

bool Model::NumericallyIntegrateRsCm(double* y, double* totalCurrent, double* ionicCurrent, double* membraneVoltage) {
  if (!CanAdvance(*this, y, &Model::DerivativeRsCm, kExtended) || !IntegrateInterval(y, kExtended)) return false;
  IntegrationState& s = GetIntegrationState();
  // Leaves the model at the membrane voltage reached. The three results are read from the record,
  // where the last derivative evaluation left them.
  SetVoltage(y[s.Dimension - 1], false);
  *totalCurrent = s.TotalCurrent;
  *ionicCurrent = s.IonicCurrent;
  *membraneVoltage = s.MembraneVoltage;
  return true;
}

// The reservoir and stimulus checks come before the first write to the shared record, so a refusal
// leaves the record as it was.
bool Model::InitNumericalIntegrationReservoirs(double duration, int nTransporters, double sampleTime,
                                               StimulusFunction f, double v, int tag) {
  if (!CheckIntegrationStart(duration, sampleTime, kExtended)) return false;
  int used = 0;
  for (int k = 0; k < NRESERVOIRS; ++k) {
    const Reservoir& r = Reservoirs[k];
    if (!r.Use) continue;
    ++used;
    // The derivative stores the inside and outside values in the parameter array A at these two
    // indices.
    if (r.InsideIndex < 0 || r.InsideIndex >= MAXPARAMETERS || r.OutsideIndex < 0 ||
        r.OutsideIndex >= MAXPARAMETERS) {
      Alert(In("Reservoir parameter index outside 0..499", kExtended));
      return false;
    }
    // The derivative evaluates the compiled flux; without one it would move nothing.
    if (!r.FluxTree) {
      Alert(In("Flux function of reservoir " + std::to_string(k) + " not compiled", kExtended));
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
  // Behind the NF probabilities, a reservoir in use takes two components, inside then outside. NF
  // = 4 with two reservoirs in use gives 8, with y[4] to y[7] for the reservoirs.
  s.Dimension = NF + 2 * used;
  s.ReservoirHoldVoltage = v;
  return StartIntegrator(Integrator, s.Dimension, sampleTime, &Model::DerivativeReservoirs, s);
}

bool Model::NumericallyIntegrateReservoirs(double* y, double* current) {
  if (!CanAdvance(*this, y, &Model::DerivativeReservoirs, kExtended) || !IntegrateInterval(y, kExtended))
    return false;
  IntegrationState& s = GetIntegrationState();
  double sum = 0.0;
  for (int i = 0; i < NF; ++i) {
    if (y[i] < 0.0) y[i] = 0.0;
    sum += y[i];
  }
  // Also catches probabilities that are not a number, since these make the sum not a number too.
  if (!(sum > 0.0)) {
    Alert(In("No probability left", kExtended));
    return false;
  }
  // Restores a total of 1 after the clipping: 0.5, 0.3 and -0.1 become 0.625, 0.375 and 0. The
  // reservoir components are left as integrated.
  for (int i = 0; i < NF; ++i) y[i] /= sum;
  double scratch[MAXSTATESMODEL + 2 * NRESERVOIRS];
  // Called for its side effects: it puts the final reservoir values into A, sets the voltage of
  // the end time and updates the fluxes from the corrected vector. The derivatives themselves are
  // dropped, but scratch must hold the largest possible dimension.
  DerivativeReservoirs(Integrator.Time, y, scratch, &s);
  *current = EffectiveCurrent(y);
  return true;
}
