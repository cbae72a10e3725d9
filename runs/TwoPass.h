#pragma once

#include <functional>

#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

// The command handlers' schemes of performing a plotting run.

// Two passes: the scanned range is reset; with a fixed scale in the settings
// the y range becomes the settings' one and the run is performed once;
// otherwise a measuring pass (MeasurePass 1) scans the y range, which then
// becomes the plot's, and the drawing pass follows. run is told whether its
// pass is the first one performed and returns false to skip the drawing
// pass after a measuring pass; beforeDrawingPass, when given, runs just
// before the drawing pass. Returns whether the drawing pass ran.
bool RunTwoPass(PlotView& view, const Params& settings, const std::function<bool(bool firstPass)>& run,
                const std::function<void()>& beforeDrawingPass = {});

// One pass on the y range the view holds: the scanned range is reset and the
// run performed once, drawing.
void RunSinglePass(PlotView& view, const std::function<void()>& run);

// Two passes whose result text is emptied just before the drawing pass and
// put on the clipboard after it when it is not empty.
void RunTwoPassCopyingResultText(PlotView& view, RunFrame& frame, const std::function<void()>& run);
