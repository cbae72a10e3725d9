#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "protocols/Params.h"
#include "runs/RunDialogs.h"

// Run dialogs answered from queues: each admittance and values-to-calculate
// answer edits the copy of the settings and says whether the dialog ends
// with OK; each spectrum answer is the choice made with OK, or nothing for
// Cancel; each export answer edits the proposed kind and file switch, each
// steady-state-parameter answer the proposed values, each trace answer the
// fields shown, and says whether the dialog ends with OK. An empty queue
// cancels. The choices, kinds, values and trace fields proposed are logged.
class ScriptedRunDialogs : public RunDialogs {
 public:
  std::deque<std::function<bool(Params&)>> admittanceAnswers;
  std::deque<std::optional<int>> spectrumAnswers;
  std::deque<std::function<bool(int* kind, int* toFile)>> exportAnswers;
  std::deque<std::function<bool(SteadyStateParameterChoice&)>> parameterAnswers;
  std::deque<std::function<bool(Params&)>> valuesAnswers;
  std::vector<int> proposedChoices;
  std::vector<int> proposedKinds;
  std::vector<SteadyStateParameterChoice> proposedParameters;
  int admittanceShown = 0;
  int valuesShown = 0;
  std::deque<std::function<bool(TraceFields&)>> traceAnswers;
  std::vector<TraceFields> shownTraceFields;
  // Every tau-fit dialog ends with OK (true) or Cancel, the settings as shown.
  bool tauFitAnswer = true;
  int tauFitShown = 0;

  bool EditAdmittanceSettings(Params& settings) override {
    ++admittanceShown;
    if (admittanceAnswers.empty()) return false;
    Params copy = settings;
    const bool ok = admittanceAnswers.front()(copy);
    admittanceAnswers.pop_front();
    if (ok) settings = copy;
    return ok;
  }
  bool ChooseSpectrumExport(int* choice) override {
    proposedChoices.push_back(*choice);
    if (spectrumAnswers.empty()) return false;
    const std::optional<int> answer = spectrumAnswers.front();
    spectrumAnswers.pop_front();
    if (answer) *choice = *answer;
    return answer.has_value();
  }
  bool ChooseExport(int* kind, int* toFile) override {
    proposedKinds.push_back(*kind);
    if (exportAnswers.empty()) return false;
    int k = *kind, f = *toFile;
    const bool ok = exportAnswers.front()(&k, &f);
    exportAnswers.pop_front();
    if (ok) {
      *kind = k;
      *toFile = f;
    }
    return ok;
  }
  bool ChooseSteadyStateParameter(SteadyStateParameterChoice* choice) override {
    proposedParameters.push_back(*choice);
    if (parameterAnswers.empty()) return false;
    SteadyStateParameterChoice copy = *choice;
    const bool ok = parameterAnswers.front()(copy);
    parameterAnswers.pop_front();
    if (ok) *choice = copy;
    return ok;
  }
  bool ChooseValuesToCalculate(Params& settings) override {
    ++valuesShown;
    if (valuesAnswers.empty()) return false;
    Params copy = settings;
    const bool ok = valuesAnswers.front()(copy);
    valuesAnswers.pop_front();
    if (ok) settings = copy;
    return ok;
  }
  bool EditTauFit(Params&) override {
    ++tauFitShown;
    return tauFitAnswer;
  }
  bool EditTrace(TraceFields& fields) override {
    shownTraceFields.push_back(fields);
    if (traceAnswers.empty()) return false;
    TraceFields copy = fields;
    const bool ok = traceAnswers.front()(copy);
    traceAnswers.pop_front();
    if (ok) fields = copy;
    return ok;
  }
};

struct Segment {
  POINT from;
  POINT to;
  COLORREF color;
};

// The lines drawn on the context, in order, with their pen's colour.
inline std::vector<Segment> Lines(const RecordingDC& dc) {
  std::vector<Segment> lines;
  for (const RecordingDC::Call& call : dc.CallsOf(RecordingDC::Kind::LineTo))
    lines.push_back({call.points[0], call.points[1], call.state.pen.Color()});
  return lines;
}

// The texts written on the context, in order.
inline std::vector<std::string> Texts(const RecordingDC& dc) {
  std::vector<std::string> texts;
  for (const RecordingDC::Call& call : dc.CallsOf(RecordingDC::Kind::TextOut)) texts.push_back(call.text);
  return texts;
}

// The pixel of y on the plot's y axis of a client of the given height, as
// the plots map it with the scale factor 1.
inline int PlotY(double y, double low, double high, int bottom) {
  return static_cast<int>(bottom - (y - low) * (bottom - 20) / (high - low) - 10);
}
