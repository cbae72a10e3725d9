// One evaluation of the objective of the fit to measured data: the
// predictions of 3 oocytes of 10 sweeps of 1000 points each for a 10-state
// chain, and the objective over them. Exported-binary data through the
// condition cache (10 tail protocols shared by the oocytes), also compressed
// by the default factor 1.05, and new-format data with a three-segment
// protocol per sweep.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchModels.h"
#include "data/SweepCompression.h"
#include "fit/DataFit.h"
#include "platform/RecordingDC.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"

namespace {

constexpr int kStates = 10;
constexpr int kOocytes = 3;
constexpr int kSweeps = 10;
constexpr int kPoints = 1000;
constexpr double kSampleInterval = 1e-4;

class BenchWindow : public PlotWindow {
 public:
  RECT ClientRect() override { return {0, 0, 1000, 400}; }
  CDC* GetDC() override { return &dc_; }
  void ReleaseDC(CDC*) override {}
  void Invalidate() override {}

 private:
  RecordingDC dc_;
};

std::unique_ptr<Model> MakeFitChain() {
  auto model = MakeExponentialChain(kStates, 400.0, 150.0, 10.0);
  model->UseScaleCurrent = 0;
  return model;
}

// The run frame, the program state, a plot view and its data fit, with
// kOocytes oocytes of one data set of one file of kSweeps sweeps of kPoints
// points.
struct Bench {
  RunFrame frame;
  ProgramState state;
  BenchWindow window;
  ModelDocument document{MakeFitChain()};
  PlotView view{window, document, frame, state};
  // The fit as Show > Fit evaluates it, warning in the view's window.
  DataFit fit = view.MeasuredDataFit();

  explicit Bench(bool newData, bool compressed = false) {
    MeasuredData& data = state.DataSets;
    data.NewData = newData;
    data.NOocytes = kOocytes;
    data.Oocytes.resize(kOocytes);
    const int points = compressed ? CountExportBinaryBins(kPoints, 1.05) : kPoints;
    for (Oocyte& oocyte : data.Oocytes) {
      oocyte.NDataSets = 1;
      oocyte.MaxAbsValue = 1.0;
      DataSet& set = oocyte.DataSets.emplace_back();
      set.NewData = newData;
      set.NFiles = 1;
      set.FileNames = {"bench.bin"};
      DataFile& file = newData ? static_cast<DataFile&>(set.NewFiles.emplace_back())
                               : static_cast<DataFile&>(set.Files.emplace_back());
      file.NTraces = kSweeps;
      file.NPoints = points;
      file.SampleInterval = kSampleInterval;
      file.VH = -80.0;
      file.Data = dmatrix(0, kSweeps - 1, 0, points - 1);
      file.Fit = dmatrix(0, kSweeps - 1, 0, points - 1);
      if (compressed || newData)
        for (int k = 0; k < points; ++k) file.Times.push_back(k * kSampleInterval * (compressed ? 7.0 : 1.0));
      file.Compressed = compressed ? 1 : 0;
      for (int i = 0; i < kSweeps; ++i)
        for (int k = 0; k < points; ++k) file.Data[i][k] = 0.5 - 0.001 * k;
      if (newData) {
        NewDataFile& n = set.NewFiles.back();
        n.NSegments = 3;
        n.V[0] = -20.0;
        n.T[0] = 0.01;
        n.V[1] = 20.0;
        n.DV[1] = 10.0;
        n.T[1] = 0.02;
        n.V[2] = -40.0;
        n.DV[2] = 10.0;
      } else {
        ExportBinary& b = set.Files.back();
        b.Type = ExportBinary::Tail;
        b.VC = 20.0;
        b.TC = 0.01;
        b.VT = -120.0;
        b.DVT = 20.0;
        for (auto& index : b.CondIndex) index.assign(kSweeps, 0);
      }
    }
    if (!newData) state.NTotalTraces = state.Conditions->BuildConditionTable(data);
    state.Conditions->SetConditionSolutionSize(data, kStates);
  }
  double Evaluate() {
    Model& m = document.DocModel();
    fit.Predict(m);
    return fit.ChiSquare();
  }
};

void Run(benchmark::State& state, Bench& bench) {
  for (auto _ : state) benchmark::DoNotOptimize(bench.Evaluate());
  state.counters["evaluations_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void OldFormatObjective(benchmark::State& state) {
  Bench bench(false);
  Run(state, bench);
}

void OldFormatCompressedObjective(benchmark::State& state) {
  Bench bench(false, true);
  Run(state, bench);
}

void NewFormatObjective(benchmark::State& state) {
  Bench bench(true);
  Run(state, bench);
}

}  // namespace

BENCHMARK(OldFormatObjective)->Unit(benchmark::kMillisecond);
BENCHMARK(OldFormatCompressedObjective)->Unit(benchmark::kMillisecond);
BENCHMARK(NewFormatObjective)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
