// One step of the holding-potential slider of the state-diagram pane with the
// drawing by rate (one evaluation of the rates and the redraw of the pane)
// against one Model::SetVoltage with the steady state, for a chain of 100
// states laid out on a 10 by 10 grid. The pane draws on a context that
// measures text but paints nothing, so the figure is the diagram's own work.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "app/diagram/DiagramWindow.h"
#include "app/diagram/StateDiagram.h"
#include "core/model/Model.h"

namespace {

constexpr int kStates = 100;
constexpr int kVariables = 10;

std::unique_ptr<Model> MakeGridChain() {
  auto model = std::make_unique<Model>();
  for (int i = 0; i < kStates; ++i) {
    State s;
    s.Label = "S" + std::to_string(i);
    s.Current = i == kStates - 1 ? "A[3]*(V-A[4])" : "0";
    // Row by row, every other row backwards, so that neighbours in the chain are neighbours on the grid.
    const int row = i / 10, column = row % 2 == 0 ? i % 10 : 9 - i % 10;
    s.X = 0.05 + 0.1 * column;
    s.Y = 0.05 + 0.1 * row;
    model->AddState(s);
  }
  for (int k = 0; k < kVariables; ++k)
    model->AddVariable("A[" + std::to_string(10 + k) + "]*EXP(V/" + std::to_string(25 + k) + ")");
  for (int i = 0; i + 1 < kStates; ++i) {
    model->SetRate(i, i + 1, "A[0]*W[" + std::to_string(i % kVariables) + "]", 0, 1);
    model->SetRate(i + 1, i, "A[1]*EXP(-A[2]*V/25)", 0, 1);
  }
  model->A[0] = 200.0;
  model->A[1] = 150.0;
  model->A[2] = 0.7;
  model->A[3] = 0.02;
  for (int k = 0; k < kVariables; ++k) model->A[10 + k] = 1.0 + 0.1 * k;
  return model;
}

// Measures text as a fixed-pitch font of its height would and draws nothing.
class MeasuringDC : public CDC {
 protected:
  void DrawLine(POINT, POINT) override {}
  void DrawPolyline(const POINT*, int) override {}
  void DrawRectangle(const RECT&) override {}
  void DrawEllipse(const RECT&) override {}
  void DrawFill(const RECT&, COLORREF) override {}
  void DrawText(POINT, const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
  SIZE MeasureText(const std::string& text) override {
    return {static_cast<int>(text.size()) * 7, Height()};
  }
  TEXTMETRIC MeasureFont() override {
    TEXTMETRIC metrics;
    metrics.tmHeight = Height();
    metrics.tmAveCharWidth = 7;
    return metrics;
  }

 private:
  int Height() const { return State().font.Height() > 0 ? State().font.Height() : 16; }
};

// A pane of 1000 by 800 pixels whose controls do nothing.
class BenchWindow : public DiagramWindow {
 public:
  RECT ClientRect() override { return {0, 0, 1000, 800}; }
  CDC* GetDC() override { return &dc; }
  void ReleaseDC(CDC*) override {}
  void Invalidate() override {}
  void ArrangeControls() override {}
  void SetModifiedFlag() override {}
  int TrackPopupMenu(int, POINT, const std::function<bool(int)>&) override { return 0; }
  void SetVoltageFieldValue(double) override {}
  double GetVoltageFieldValue() override { return 0.0; }
  void SetSliderPosition(int) override {}
  void RepaintVoltageControls() override {}

  MeasuringDC dc;
};

void SliderStepWithRateThickness(benchmark::State& state) {
  auto model = MakeGridChain();
  BenchWindow window;
  StateDiagram diagram(window, *model);
  double VHold = -80.0, VLeft = -100.0, VRight = 100.0;
  diagram.pVHold = &VHold;
  diagram.pVLeft = &VLeft;
  diagram.pVRight = &VRight;
  int position = 0;
  for (auto _ : state) {
    diagram.OnHScroll(position);
    benchmark::DoNotOptimize(VHold);
    position = (position + 1) % 101;
  }
}

void SetVoltageOfTheSameModel(benchmark::State& state) {
  auto model = MakeGridChain();
  double V = -100.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model->SetVoltage(V, true));
    V = V < 100.0 ? V + 2.0 : -100.0;
  }
}

}  // namespace

BENCHMARK(SliderStepWithRateThickness)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetVoltageOfTheSameModel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
