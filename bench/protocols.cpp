// Go > Execute Currently selected pgf and Go > Execute pgf with Rs and Cm on
// the default protocol "IV" (5 sweeps of 300 samples at 0.1 ms) for chains
// of 10 and 50 states, drawing on a device context that discards its
// strokes and recording every sweep. The Rs/Cm run starts each sweep at
// the steady state (no equilibration). Prints the time per recorded sample.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchModels.h"
#include "bench/SharedRunState.h"
#include "bench/TimesReporter.h"
#include "core/model/Model.h"
#include "platform/CDC.h"
#include "protocols/RunFrame.h"
#include "runs/PlotDocument.h"
#include "runs/PlotView.h"
#include "runs/PlotWindow.h"
#include "runs/ProgramState.h"

namespace {

constexpr int kSamples = 5 * 300;

class DiscardingDC : public CDC {
 protected:
  void DrawLine(POINT, POINT) override {}
  void DrawPolyline(const POINT*, int) override {}
  void DrawRectangle(const RECT&) override {}
  void DrawEllipse(const RECT&) override {}
  void DrawFill(const RECT&, COLORREF) override {}
  void DrawText(POINT, const std::string&) override {}
  SIZE MeasureText(const std::string& text) override { return {static_cast<int>(text.size()) * 6, 13}; }
  TEXTMETRIC MeasureFont() override {
    TEXTMETRIC metrics;
    metrics.tmHeight = 13;
    metrics.tmAveCharWidth = metrics.tmMaxCharWidth = 6;
    return metrics;
  }
};

class DiscardingWindow : public PlotWindow {
 public:
  RECT ClientRect() override { return {0, 0, 1000, 400}; }
  CDC* GetDC() override { return &dc_; }
  void ReleaseDC(CDC*) override {}
  void Invalidate() override {}

 private:
  DiscardingDC dc_;
};

void Run(benchmark::State& state, bool rsCm) {
  RunFrame& frame = SharedFrame();
  frame.Settings.TEquilibrate = 0.0;
  frame.ResultText.clear();
  DiscardingWindow window;
  auto model = MakeExponentialChain(static_cast<int>(state.range(0)), 3000.0, 2000.0, 0.0);
  model->UpdateAfterChange();
  ModelDocument document(std::move(model));
  PlotView view(window, document, frame, SharedProgram());
  for (auto _ : state) {
    if (rsCm)
      view.ExecutePgfWithRsCm(false);
    else
      view.ExecutePgf();
    frame.ResultText.clear();
    benchmark::DoNotOptimize(frame.SweepData[0][0]);
  }
}

void Analytic(benchmark::State& state) { Run(state, false); }
void WithRsCm(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(Analytic)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(WithRsCm)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  SharedFrame().pStimList = VeStimulation::CreateDefault();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* states : {"10", "50"})
    for (const char* kind : {"Analytic", "WithRsCm"}) {
      const auto found = reporter.seconds.find(std::string(kind) + "/" + states);
      if (found == reporter.seconds.end()) continue;
      std::printf("%s states, %s: %.3f us per recorded sample\n", states, kind, found->second / kSamples * 1e6);
    }
  benchmark::Shutdown();
  return 0;
}
