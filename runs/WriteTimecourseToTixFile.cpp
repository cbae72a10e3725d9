#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/ModelLimits.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "protocols/SaveReplacing.h"
#include "runs/JumpPreparation.h"
#include "runs/PlotView.h"
#include "runs/TixFile.h"
#include "runs/TixTemporaryFile.h"

namespace {
constexpr int kMaxTraces = 10000;

// The samples of one trace: at the holding potential, then the steps of
// both pulses, each one dt after the one before.
struct TraceSteps {
  std::int64_t holding = 0;
  std::int64_t pulse1 = 0;
  std::int64_t pulse2 = 0;
  std::int64_t Total() const { return holding + pulse1 + pulse2; }
};

// The whole steps of dt within the duration: the count of j >= 1 with
// j dt <= duration, a billionth of a step of rounding allowed; 0 for a
// duration below one step. Counted, not accumulated, so that no step is
// lost or added by rounding and a tiny dt cannot stall the loops.
double StepsWithin(double duration, double dt) {
  const double steps = std::floor(duration / dt + 1e-9);
  return steps > 0.0 ? steps : 0.0;
}

// The steps of every trace of the protocol; false when a trace would hold
// more samples than its count field can say.
bool CountSteps(const Params& s, std::vector<TraceSteps>* traces) {
  constexpr double limit = std::numeric_limits<std::int32_t>::max();
  for (int k = 0; k < s.NPulses; ++k) {
    const Pulse pulse = PulseOf(s, k);
    const double holding = StepsWithin(std::fabs(s.t0), s.dt);
    const double pulse1 = StepsWithin(pulse.T1, s.dt);
    const double pulse2 = StepsWithin(pulse.T2, s.dt);
    if (!(holding + pulse1 + pulse2 <= limit)) return false;
    traces->push_back(
        {static_cast<std::int64_t>(holding), static_cast<std::int64_t>(pulse1), static_cast<std::int64_t>(pulse2)});
  }
  return true;
}

// The proposed name: the document's path with ".dat" for its last 4
// characters, or the last data file written.
std::string ProposedName(const PlotView& view, const std::string& documentPath) {
  if (view.DatWritten) return view.DatFileName;
  const std::string stem = documentPath.size() > 4 ? documentPath.substr(0, documentPath.size() - 4) : std::string();
  return stem + ".dat";
}

// The time course of the protocol's pulses, streamed current by current
// into the temporary file.
class TixSimulation {
 public:
  TixSimulation(PlotView& view, const Params& settings, TixTemporaryFile& currents)
      : view_(view), model_(*view.pModel), settings_(settings), currents_(currents) {}

  // Writes the currents of trace k and returns their number.
  std::int32_t Trace(int k, const TraceSteps& steps) {
    const Pulse pulse = PulseOf(settings_, k);
    model_.UseAltArray = settings_.UseAltArray;
    StartAtHoldingPotential(view_, &current_, p_);
    for (std::int64_t j = 0; j < steps.holding; ++j) Write();
    int switchedToAlt = 0, switchedBack = 0;
    model_.SetVoltage(pulse.V1, true);
    PrepareRunJump(view_, p_);
    PulseSteps(k, 1, steps.pulse1, 1, &switchedToAlt, &switchedBack);
    model_.SetVoltage(pulse.V2, true);
    PrepareRunJump(view_, p_);
    // Pulse 2 hands the switch the time from the start of pulse 1 on, as
    // Time Course does: from one step past the time that ended pulse 1.
    PulseSteps(k, 2, steps.pulse2, steps.pulse1 + 2, &switchedToAlt, &switchedBack);
    return static_cast<std::int32_t>(steps.Total());
  }

  // The largest current magnitude written so far (pA).
  double Largest() const { return largest_; }

 private:
  // The steps of one pulse: the j-th current lies j dt after the pulse's
  // start, and its time for the switch is (firstStep + j - 1) dt.
  void PulseSteps(int k, int pulse, std::int64_t steps, std::int64_t firstStep, int* switchedToAlt, int* switchedBack) {
    const double dt = settings_.dt;
    std::int64_t jump = 0;
    for (std::int64_t j = 1; j <= steps; ++j) {
      double sinceJump = static_cast<double>(j - jump) * dt;
      RunTimeCourse(model_, settings_, sinceJump, &current_, p_);
      Write();
      double t = static_cast<double>(firstStep + j - 1) * dt;
      view_.SwitchAltParams(k, pulse, switchedToAlt, switchedBack, &t, &sinceJump, p_);
      if (sinceJump == 0.0) jump = j;
    }
  }

  void Write() {
    currents_.Append(current_);
    if (std::fabs(current_) > largest_) largest_ = std::fabs(current_);
  }

  PlotView& view_;
  Model& model_;
  const Params& settings_;
  TixTemporaryFile& currents_;
  // The current and probabilities the course has reached; overwritten by every step.
  double current_ = 0.0;
  double p_[MAXSTATESMODEL] = {};
  double largest_ = 0.0;
};
}  // namespace

void PlotView::WriteTimecourseToTixFile() {
  TakeModel();
  const Params& settings = Frame().Settings;
  if (!CheckTimeCourseSettings(*pModel, settings)) return;
  if (settings.NPulses > kMaxTraces) {
    Sorry("too many traces");
    return;
  }
  std::vector<TraceSteps> traces;
  if (!CountSteps(settings, &traces)) {
    Sorry("dt too small");
    return;
  }
  FileDialogRequest request;
  request.title = "Save As";
  request.initialName = ProposedName(*this, document_.PathName());
  const std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return;
  TixTemporaryFile currents;
  if (!currents.Create()) return;
  // The file is written beside the chosen one and replaces it only when
  // complete, so a failure keeps the file that was there.
  bool opened = false;
  const bool written = SaveFileReplacing(*path, [&](CFile* out) {
    opened = true;
    DatWritten = 1;
    DatFileName = *path;
    WaitCursor wait;
    TixSimulation simulation(*this, settings, currents);
    std::vector<std::int32_t> sampleCounts;
    for (int k = 0; k < settings.NPulses; ++k) sampleCounts.push_back(simulation.Trace(k, traces[k]));
    return currents.Rewind() && WriteTixFile(out, settings, sampleCounts, simulation.Largest(), currents);
  });
  if (!opened)
    Alert("Cannot create the TixFile " + *path);
  else if (!written)
    Alert("Could not write the TixFile " + *path);
}
