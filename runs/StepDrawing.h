#pragma once

class PlotView;

// What the step drawers of the voltage and the time axis share.

// A measuring pass widens the view's scanned y range by y; a value that is
// not finite is left out.
void WidenScanRange(PlotView& view, double y);

// One value of the step's row: to the export channel while it is open, else
// to the result text.
void RecordRowValue(PlotView& view, double v);
// Ends the step's row where RecordRowValue writes.
void EndRunRow(PlotView& view);

// The summed probabilities of the four state masks of the settings, over the
// states the run works on: each mask that selects a state is drawn from
// (x1, its sum over p1) to (x2, its sum over p2) in its curve pen on the
// view's y range, and its sum over p1 is recorded in the row. The pen held
// before the first curve is selected again afterwards.
void DrawProbabilityCurves(PlotView& view, int x1, int x2, const double* p1, const double* p2);
