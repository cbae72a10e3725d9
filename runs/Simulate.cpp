#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/FileFields.h"
#include "core/util/ModelLimits.h"
#include "core/util/PhysicalConstants.h"
#include "core/util/SegmentPointCount.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "protocols/SaveReplacing.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/ProposedDataFileName.h"
#include "runs/TixFile.h"

namespace {
constexpr int kSegments = 3;
// So many samples units stand for all channels in the state of largest current.
constexpr double kFullScale = 8000.0;

// The three segments every repetition runs through: holding, pulse 1, pulse 2.
struct SimulatedProtocol {
  double V[kSegments] = {};
  // The durations' magnitudes.
  double T[kSegments] = {};
  // Samples per repetition.
  int N = 0;
};

// The refusals of the command, in their order; true when it may go on.
bool CheckSimulationSettings(const Model& model, const Params& s) {
  if (!CheckModelAndPulses(model, s)) return false;
  if (s.NChannels < 1) {
    Sorry("less than 1 channel ");
    return false;
  }
  if (!(s.dt >= 1e-30)) {
    Sorry("dt too small");
    return false;
  }
  return true;
}

// The protocol of the settings; false when all repetitions together hold
// more samples than a trace can.
bool MakeProtocol(const Params& s, SimulatedProtocol* protocol) {
  const double V[kSegments] = {s.VHold, s.V1, s.V2}, T[kSegments] = {s.t0, s.t1, s.t2};
  std::int64_t n = 0;
  for (int k = 0; k < kSegments; ++k) {
    protocol->V[k] = V[k];
    protocol->T[k] = std::fabs(T[k]);
    n += SegmentPointCount(protocol->T[k], s.dt);
  }
  if (n * s.NPulses > std::numeric_limits<std::int32_t>::max()) return false;
  protocol->N = static_cast<int>(n);
  return true;
}

// The current of one sample of a channel that jumped from state i to state
// j (pA): the charge moved, spread over the sample.
class ChargeCurrents {
 public:
  ChargeCurrents(const Model& model, double dt) : n_(model.GetNStates()), q_(static_cast<std::size_t>(n_ * n_)) {
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < n_; ++j)
        q_[static_cast<std::size_t>(i * n_ + j)] = model.GetCharge(i, j) * kElementaryCharge / dt * 1e12;
  }
  double operator()(int i, int j) const {
    assert(i >= 0 && i < n_ && j >= 0 && j < n_);
    return q_[static_cast<std::size_t>(i * n_ + j)];
  }
  int States() const { return n_; }

 private:
  int n_;
  // q_[i * n_ + j] for the jump from i to j; set once.
  std::vector<double> q_;
};

// The state of the model that simulated state k stands for, or -1 when it
// is a group of several states, whose jumps carry no one charge.
int ModelStateOf(const Model& model, bool allStates, int k) {
  if (allStates) return k;
  const EffectiveState& group = model.EffectiveStates[k];
  return group.NMembers == 1 ? group.Member[0] : -1;
}

// The largest current magnitude M of one channel over the three segments:
// the state current of every state, and, with charges, of every sample on
// which a channel arrives in that state with the charge of its jump.
double LargestChannelCurrent(Model& model, const Params& s, const SimulatedProtocol& protocol, int kMax,
                             const ChargeCurrents* charges) {
  double M = 0.0;
  for (int segment = 0; segment < kSegments; ++segment) {
    const double V = protocol.V[segment];
    model.SetVoltage(V, true);
    for (int k = 0; k < kMax; ++k) {
      double I = 0.0;
      if (model.UseChannelCurrent) I = s.AllStates ? model.GetStateCurrent(V, k) : model.GetEffectiveStateCurrent(V, k);
      M = std::fmax(M, std::fabs(I));
      const int to = charges ? ModelStateOf(model, s.AllStates != 0, k) : -1;
      if (to < 0) continue;
      for (int from = 0; from < charges->States(); ++from)
        if (from != to) M = std::fmax(M, std::fabs(I + (*charges)(from, to)));
    }
  }
  return M;
}

// A current in sample units of unit: truncated toward zero, a quotient
// within rounding of a whole number counting as that number, kept within
// 16 bits; 0 for a current that is not a number.
std::int16_t SimulatedSample(double current, double unit) {
  double q = current / unit;
  if (std::isnan(q)) return 0;
  const double whole = std::round(q);
  if (std::fabs(q - whole) <= 1e-9 * std::fmax(1.0, std::fabs(whole))) q = whole;
  q = std::trunc(q);
  return static_cast<std::int16_t>(std::fmax(-32768.0, std::fmin(32767.0, q)));
}

// The header of the simulation's file: the settings' voltages and times as
// they stand, only the segment voltages in volts.
TixHeader SimulationHeader(const Params& s, const SimulatedProtocol& protocol, double unit) {
  TixHeader h;
  h.SampleCounts.assign(static_cast<std::size_t>(s.NPulses), protocol.N);
  h.VHold = s.VHold;
  h.SampleInterval = s.dt;
  h.Gain = unit * 1e-12;
  for (int k = 0; k < kSegments; ++k) h.Segments[k] = {protocol.V[k] / 1000.0, protocol.T[k], 0.0, 0.0};
  return h;
}

// The repetitions of the simulation, drawn, and stored into a trace and a
// file when given.
class Repetitions {
 public:
  Repetitions(PlotView& view, const Params& settings, const SimulatedProtocol& protocol, const double* p0,
              double unit)
      : view_(view), settings_(settings), protocol_(protocol), p0_(p0), unit_(unit),
        currents_(static_cast<std::size_t>(protocol.N)), samples_(static_cast<std::size_t>(protocol.N)) {}

  // Every repetition is drawn and stored in the trace even when a transfer
  // to out failed, which ends the writing and gives false.
  bool Run(Trace* trace, CFile* out) {
    std::uint64_t position = 0;
    bool written = true;
    if (out) {
      const std::vector<unsigned char> header = TixHeaderBytes(SimulationHeader(settings_, protocol_, unit_));
      written = WriteBytesOnFileAt(out, &position, header.size(), header.data());
    }
    for (int r = 0; r < settings_.NPulses; ++r) {
      Simulate();
      Draw();
      for (int i = 0; i < protocol_.N; ++i) samples_[i] = SimulatedSample(currents_[i], unit_);
      if (trace)
        std::copy(samples_.begin(), samples_.end(), trace->Samples.Data.get() + std::size_t{1} * r * protocol_.N);
      if (out && written) written = WriteTixSamples(out, &position, samples_);
    }
    return !out || (written && !out->HasFailed());
  }

 private:
  // A failed simulation, reported by the model, leaves the currents 0.
  void Simulate() {
    std::fill(currents_.begin(), currents_.end(), 0.0);
    if (protocol_.N < 1) return;
    view_.pModel->SimulateChannels(settings_.dt, protocol_.N, settings_.NChannels, settings_.AllStates != 0, p0_,
                                   protocol_.V, protocol_.T, currents_.data());
  }

  // All repetitions over each other from time 0.
  void Draw() {
    const double tmax = protocol_.T[0] + protocol_.T[1] + protocol_.T[2];
    double t = 0.0;
    for (int i = 1; i < protocol_.N; ++i) {
      view_.DrawTimeCourseStep(t, t + settings_.dt, tmax, currents_[i - 1], currents_[i], nullptr, nullptr);
      t += settings_.dt;
    }
  }

  PlotView& view_;
  const Params& settings_;
  const SimulatedProtocol& protocol_;
  const double* p0_;
  const double unit_;
  // The total currents of the repetition being simulated and their samples; overwritten by each repetition.
  std::vector<double> currents_;
  std::vector<std::int16_t> samples_;
};
}  // namespace

bool PlotView::Simulate(bool* traceAdded) {
  *traceAdded = false;
  TakeModel();
  Model& model = *pModel;
  const Params& settings = Frame().Settings;
  if (!CheckSimulationSettings(model, settings)) return false;
  SimulatedProtocol protocol;
  if (!MakeProtocol(settings, &protocol)) {
    Sorry("dt too small");
    return false;
  }

  std::optional<std::string> path;
  if (!MeasurePass && settings.AskFileForSimulation) {
    FileDialogRequest request;
    request.title = "Save As";
    request.initialName = DatWritten ? DatFileName : ProposedDataFileName(document_.PathName());
    path = GetServices().SaveFileDialog(request);
    if (path) {
      DatWritten = 1;
      DatFileName = *path;
    }
  }
  const bool addTrace =
      !MeasurePass && settings.AskAddSimulationAsTrace &&
      GetServices().MessageBox({"Add simulation as trace", "Please confirm", MessageButtons::YesNo,
                                MessageIcon::Question, true}) == MessageResult::Yes;

  const int kMax = RunStateCount(model, settings);
  model.UseAltArray = settings.UseAltArray;
  WaitCursor wait;
  double holdingCurrent = 0.0;
  double p0[MAXSTATESMODEL] = {};
  StartAtHoldingPotential(*this, &holdingCurrent, p0);
  std::optional<ChargeCurrents> charges;
  if (model.UseCurrentFunction && model.AutomaticCurrentFunction) charges.emplace(model, settings.dt);
  const double M = LargestChannelCurrent(model, settings, protocol, kMax, charges ? &*charges : nullptr);
  const double unit = M * settings.NChannels / kFullScale;
  if (!(unit > 0.0)) {
    Sorry("All states have 0 current");
    return false;
  }
  if (!std::isfinite(unit)) {
    Sorry("The state currents are too large to be scaled");
    return false;
  }

  Trace* trace = nullptr;
  if (addTrace) {
    trace = &AppendTrace(protocol.N * settings.NPulses);
    trace->Gain = unit * 1e-12;
    trace->SampleTime = settings.dt;
    trace->VHold = settings.VHold;
    trace->Filtered = false;
    CurrentTrace = Traces->Count;
    *traceAdded = true;
  }

  PlotRun run(*this);
  Repetitions repetitions(*this, settings, protocol, p0, unit);
  if (!path) {
    repetitions.Run(trace, nullptr);
    return true;
  }
  bool opened = false;
  const bool written = SaveFileReplacing(*path, [&](CFile* out) {
    opened = true;
    return repetitions.Run(trace, out);
  });
  if (!opened) {
    Alert("Cannot create the TixFile " + *path);
    repetitions.Run(trace, nullptr);
  } else if (!written) {
    Alert("Could not write the TixFile " + *path);
  }
  return true;
}
