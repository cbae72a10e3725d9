// Go > Steady State over 201 voltages (-100..100 mV by 1 mV) for chains of 5
// and 100 states, both passes with autoscale, drawn on an in-memory image,
// against the bare core sweep of the same voltages (SetVoltage with the
// steady state, then the time constants). Prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "runs/TwoPass.h"

namespace {

// Has to agree with the voltage settings in GoSteadyState, or the printed ratio would compare
// sweeps of different lengths.
constexpr int kSweepPoints = 201;
constexpr int kWidth = 1000;
constexpr int kHeight = 400;

// A device context that rasterises lines into a 32-bit image in memory;
// text and fills paint their boxes.
class ImageDC : public CDC {
 public:
  ImageDC() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0xffffff) {}

 protected:
  // Bresenham's algorithm, with dy kept negative so that one error term serves every direction.
  // The end point is not painted: (0,0) to (3,1) paints (0,0), (1,0) and (2,1).
  void DrawLine(POINT from, POINT to) override {
    const COLORREF color = State().pen.Color();
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
      Put(x, y, color);
      // Both tests below use this one value, taken before error changes, so a single pass can step
      // in x and y together and move diagonally.
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
  }
  void DrawPolyline(const POINT* points, int count) override {
    // Each segment paints the joint that the one before it left out; fewer than two points draw
    // nothing.
    for (int i = 1; i < count; ++i) DrawLine(points[i - 1], points[i]);
  }
  void DrawRectangle(const RECT& rect) override { DrawFill(rect, State().brush.Color()); }
  // Paints the whole bounding box, not the curve.
  void DrawEllipse(const RECT& rect) override { DrawFill(rect, State().brush.Color()); }
  void DrawFill(const RECT& rect, COLORREF color) override {
    // The right and bottom edges are excluded, so an empty or inverted rectangle paints nothing.
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) Put(x, y, color);
  }
  void DrawText(POINT topLeft, const std::string& text) override {
    const SIZE size = MeasureText(text);
    // Three characters paint a box 18 wide and 13 high.
    DrawFill({topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}, State().textColor);
  }
  SIZE MeasureText(const std::string& text) override { return {static_cast<int>(text.size()) * 6, 13}; }
  TEXTMETRIC MeasureFont() override {
    TEXTMETRIC metrics;
    metrics.tmHeight = 13;
    metrics.tmAveCharWidth = metrics.tmMaxCharWidth = 6;
    return metrics;
  }

 private:
  void Put(int x, int y, COLORREF color) {
    // Drops whatever falls outside the image; without this test a line leaving the plot would
    // write beyond pixels_.
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[static_cast<std::size_t>(y) * kWidth + x] = color;
  }
  std::vector<std::uint32_t> pixels_;
};

class ImageWindow : public PlotWindow {
 public:
  RECT ClientRect() override { return {0, 0, kWidth, kHeight}; }
  // Hands out the same context each time, so the image carries over from one pass and iteration to
  // the next.
  CDC* GetDC() override { return &dc_; }
  void ReleaseDC(CDC*) override {}
  void Invalidate() override {}

 private:
  ImageDC dc_;
};

void BareCoreSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto model = MakeVariableChain(n);
  std::vector<double> p(n), taus(n);
  double I = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < kSweepPoints; ++k) {
      // k = 0 gives -100 and k = 200 gives 100, both ends included.
      model->SetVoltage(-100.0 + k, true);
      model->GetSteadyState(&I, p.data());
      model->GetTimeConstants(taus.data());
      benchmark::DoNotOptimize(I);
      benchmark::DoNotOptimize(taus.data());
    }
  }
}

void GoSteadyState(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The frame is shared, not a copy, so the settings made here outlast this benchmark.
  RunFrame& frame = SharedFrame();
  frame.Settings.VLeft = -100.0;
  frame.Settings.Vright = 100.0;
  // From -100 to 100 by 1 makes 201 voltages, the same as kSweepPoints.
  frame.Settings.dV = 1.0;
  frame.Settings.UseFixedScale = 0;
  ImageWindow window;
  ModelDocument document(MakeVariableChain(n));
  // Declared after the window and the document, so the view is destroyed before them. Building all
  // three stays outside the timed loop.
  PlotView view(window, document, frame, SharedProgram());
  for (auto _ : state) {
    RunTwoPassCopyingResultText(view, frame, [&view] { view.SteadyState(); });
    benchmark::DoNotOptimize(frame.ResultText.data());
  }
}

}  // namespace

BENCHMARK(BareCoreSweep)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(GoSteadyState)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* states : {"5", "100"}) {
    // The key is the benchmark's function name, a slash and its Arg, so renaming a function or
    // changing an Arg above means changing these strings too.
    const auto bare = reporter.seconds.find(std::string("BareCoreSweep/") + states);
    const auto run = reporter.seconds.find(std::string("GoSteadyState/") + states);
    // A benchmark filter can leave out either half of a pair; that size is then skipped instead of
    // dereferencing end().
    if (bare == reporter.seconds.end() || run == reporter.seconds.end()) continue;
    // Seconds become milliseconds; 0.003 s against 0.002 s prints 3.000 ms, 2.000 ms and a ratio
    // of 1.500.
    std::printf("%s states: Go > Steady State %.3f ms, bare core sweep %.3f ms, ratio %.3f\n", states,
                run->second * 1e3, bare->second * 1e3, run->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
