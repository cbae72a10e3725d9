#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "data/TraceArray.h"
#include "tests/runs/PlotFakes.h"
#include "tests/runs/RunTestHelpers.h"

// A plot view over the program's trace list (100 records reserved, none in
// use, as at start-up) with scripted run dialogs.
struct TraceFixture : PlotViewFixture {
  TraceArray traces;
  ScriptedRunDialogs dialogs;

  TraceFixture() {
    traces.SetSize(100, false);
    traces.SetSize(0, true);
    view.Traces = &traces;
    view.Dialogs = &dialogs;
  }
  // Appends a trace of these samples (levels all 0) and makes it current.
  Trace& Add(const std::vector<std::int16_t>& samples, double gain = 1e-12, double sampleTime = 1e-4) {
    traces.SetSize(traces.Count + 1, true);
    Trace& t = traces[traces.Count];
    t.SetSize(static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      t.Samples.Data[i] = samples[i];
      t.Levels.Data[i] = 0;
    }
    t.Gain = gain;
    t.SampleTime = sampleTime;
    view.CurrentTrace = traces.Count;
    return t;
  }
  std::vector<std::int16_t> SamplesOf(const Trace& t) const {
    return std::vector<std::int16_t>(t.Samples.Data.get(), t.Samples.Data.get() + t.Samples.Count);
  }
  std::vector<std::int16_t> LevelsOf(const Trace& t) const {
    return std::vector<std::int16_t>(t.Levels.Data.get(), t.Levels.Data.get() + t.Levels.Count);
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }
  // The document's model becomes C <-> O with the rates A[0] (C to O) and
  // A[1] (O to C) per s; O carries openCurrent pA, both states the noise sigma pA.
  void UseTwoStateModel(double a0, double a1, double openCurrent, double sigma) {
    Model& m = *document.model;
    m.Clear();
    State closed, open;
    closed.Label = "C";
    open.Label = "O";
    open.Current = std::to_string(openCurrent);
    closed.SigmaString = open.SigmaString = std::to_string(sigma);
    m.AddState(closed);
    m.AddState(open);
    m.SetRate(0, 1, "A[0]", 0, 1);
    m.SetRate(1, 0, "A[1]", 0, 1);
    m.A[0] = a0;
    m.A[1] = a1;
    m.UpdateAfterChange();
  }
};
