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
#include "bench/BenchModels.h"
#include "core/model/Model.h"

namespace {

constexpr int kStates = 100;

// The variable chain laid out row by row, every other row backwards, so that
// neighbours in the chain are neighbours on the grid.
std::unique_ptr<Model> MakeGridChain() {
  auto model = MakeVariableChain(kStates);
  for (int i = 0; i < kStates; ++i) {
    const int row = i / 10, column = row % 2 == 0 ? i % 10 : 9 - i % 10;
    model->States[i].X = 0.05 + 0.1 * column;
    model->States[i].Y = 0.05 + 0.1 * row;
  }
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
