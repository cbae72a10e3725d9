#pragma once

#include <string>
#include <vector>

#include "fit/DataFit.h"
#include "tests/data/MeasuredDataFixture.h"
#include "tests/fit/TwoStateModel.h"

// A document holding the two-state channel and data files whose samples the
// channel's closed-form solution gives.
struct FitData : MeasuredDataFiles {
  TwoStateChannel channel;
  FakePlotDocument document;

  FitData() { document.model = channel.MakeModel(); }
  Model& DocModel() { return *document.model; }

  // The fit to the loaded data under the settings.
  DataFit MakeFit() { return DataFit(Data(), *program.Conditions, Settings()); }
  // Predicts the loaded data from the document's model with the cells sized
  // as a fit sizes them; returns the objective over the predictions.
  double PredictAndChiSquare() {
    program.Conditions->SetConditionSolutionSize(Data(), DocModel().GetNStates());
    DataFit fit = MakeFit();
    EXPECT_TRUE(fit.Predict(DocModel()));
    return fit.ChiSquare();
  }

  // A tail file of n sweeps of m points: from rest at vh a step to vc for
  // tc seconds, then the test voltage vt + i dvt, recorded from sample 2 on
  // every 0.2 ms; the samples are scale times the channel's current.
  std::string WriteTailData(const std::string& name, const TwoStateChannel& source, double scale, int n = 3,
                            int m = 60, double vh = -80.0, double vc = 20.0, double tc = 0.004, double vt = -100.0,
                            double dvt = 30.0) {
    ExportBinaryHeader h;
    h.Type = 1;
    h.NTraces = n;
    h.NPoints = m;
    h.SampleInterval = 2e-4;
    h.Offset = 2;
    h.VH = vh;
    h.VC = vc;
    h.TC = tc;
    h.VT = vt;
    h.DVT = dvt;
    std::vector<double> samples;
    const long double afterConditioning = source.Relax(source.OpenAtRest(vh), vc, tc);
    for (int i = 0; i < n; ++i) {
      const long double v = vt + i * dvt;
      for (int k = 0; k < m; ++k)
        samples.push_back(static_cast<double>(
            scale * source.Current(v, source.Relax(afterConditioning, v, (h.Offset + k) * h.SampleInterval))));
    }
    return folder.Write(name, ExportBinaryBytes(h, samples));
  }
  // A new-format file of one sweep of n equal samples: a step from rest to
  // 20 mV for 2 ms, then to -60 mV, at the given concentration.
  std::string WriteStepData(const std::string& name, int n, double sample, double concentration) {
    NewDataHeader h;
    h.NTraces = 1;
    h.NPoints = n;
    h.NSegments = 2;
    h.V[0] = 20.0;
    h.T[0] = 0.002;
    h.V[1] = -60.0;
    h.Concentration = concentration;
    return folder.Write(name, NewDataBytes(h, std::vector<double>(n, sample)));
  }
  // The data sets (name, condition) of one oocyte file.
  std::string WriteOocyte(const std::string& name, const std::vector<std::pair<std::string, int>>& sets) {
    std::string text;
    for (const auto& [set, condition] : sets) text += set + " " + std::to_string(condition) + "\n";
    return folder.Write(name, text);
  }
};

// The same with the plot view over the document.
struct FitFixture : FitData {
  FakePlotWindow window;
  PlotView view{window, document, frame, program};
};
