/*
 * Runs a plotting callback once or twice, with MeasurePass telling the view which kind of pass is
 * under way. The measuring pass leaves its range in ScanYMin and ScanYMax, which is copied to YMin
 * and YMax before drawing. A guard resets the flag on every exit, exceptions included.
 */
#include "runs/TwoPass.h"

#include "core/util/Clipboard.h"

namespace {
// Leaves MeasurePass at 0 however the passes end.
class DrawingAfterwards {
 public:
  explicit DrawingAfterwards(PlotView& view) : view_(view) {}
  ~DrawingAfterwards() { view_.MeasurePass = 0; }
  DrawingAfterwards(const DrawingAfterwards&) = delete;
  DrawingAfterwards& operator=(const DrawingAfterwards&) = delete;

 private:
  PlotView& view_;
};
}  // namespace

bool RunTwoPass(PlotView& view, const Params& settings, const std::function<bool(bool firstPass)>& run,
                const std::function<void()>& beforeDrawingPass) {
  DrawingAfterwards guard(view);
  view.ResetScanRange();
  bool firstPass = true;
  if (settings.UseFixedScale) {
    view.YMin = settings.Ymin;
    view.YMax = settings.Ymax;
  } else {
    view.MeasurePass = 1;
    const bool goOn = run(true);
    view.MeasurePass = 0;
    // Stopping here leaves the plot's y range as it was.
    if (!goOn) return false;
    view.YMin = view.ScanYMin;
    view.YMax = view.ScanYMax;
    firstPass = false;
  }
  view.MeasurePass = 0;
  if (beforeDrawingPass) beforeDrawingPass();
  // Gets true only with a fixed scale, where no measuring pass came before; its result is ignored.
  run(firstPass);
  return true;
}

void RunSinglePass(PlotView& view, const std::function<void()>& run) {
  DrawingAfterwards guard(view);
  view.ResetScanRange();
  view.MeasurePass = 0;
  run();
}

void RunTwoPassCopyingResultText(PlotView& view, RunFrame& frame, const std::function<void()>& run) {
  const bool drawn = RunTwoPass(
      view, frame.Settings,
      [&run](bool) {
        run();
        return true;
      },
      [&frame] { frame.ResultText.clear(); });
  // Only text from the drawing pass is left here, since the measuring pass's was cleared.
  if (drawn && !frame.ResultText.empty()) CopyToClipboard(frame.ResultText);
}
