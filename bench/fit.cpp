// One evaluation of the objective of the fit to measured data: the
// predictions of 3 oocytes of 10 sweeps of 1000 points each for a 10-state
// chain, and the objective over them. Exported-binary data through the
// condition cache (10 tail protocols shared by the oocytes), also compressed
// by the default factor 1.05, and new-format data with a three-segment
// protocol per sweep.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/SweepCompression.h"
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

class BenchDocument : public PlotDocument {
 public:
  BenchDocument() : model_(MakeChain()) {}
  Model& DocModel() override { return *model_; }
  std::string PathName() const override { return {}; }
  void SetModifiedFlag(bool) override {}
  void UpdateAllViews() override {}

 private:
  static std::unique_ptr<Model> MakeChain() {
    auto model = std::make_unique<Model>();
    for (int i = 0; i < kStates; ++i) {
      State s;
      s.Current = i == kStates - 1 ? "A[3]*(V-A[4])" : "0";
      model->AddState(s);
    }
    for (int i = 0; i + 1 < kStates; ++i) {
      model->SetRate(i, i + 1, "A[0]*EXP(A[2]*V/25)", 0, 1);
      model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
    }
    model->A[0] = 400.0;
    model->A[1] = 150.0;
    model->A[2] = 0.7;
    model->A[3] = 0.02;
    model->A[4] = 10.0;
    model->UseScaleCurrent = 0;
    return model;
  }
  std::unique_ptr<Model> model_;
};

// The run frame, the program state and a plot view with kOocytes oocytes of
// one data set of one file of kSweeps sweeps of kPoints points.
struct Bench {
  RunFrame frame;
  ProgramState state;
  BenchWindow window;
  BenchDocument document;
  PlotView view{window, document};

  explicit Bench(bool newData, bool compressed = false) {
    InstallRunFrame(&frame);
    InstallProgramState(&state);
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
  ~Bench() {
    InstallProgramState(nullptr);
    InstallRunFrame(nullptr);
  }

  double Evaluate() {
    Model& m = document.DocModel();
    view.CalcPredictions(m);
    return view.CalcChiSquare();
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
