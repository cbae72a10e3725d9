#pragma once

#include <vector>

#include "core/util/ModelLimits.h"
#include "platform/CDC.h"
#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"
#include "protocols/Params.h"

class Model;

// The stored results of the last limited-reservoir run and the geometry of
// their last drawing: a concentration panel on the left, a current and flux
// panel on the right.
class ReservoirPlot {
 public:
  ReservoirPlot();

  // Empties every stored curve: NPoints 0, no reservoir used.
  void Reset();
  // Pixel row of a value on the concentration axis (flux 0) or on the
  // current and flux axis (flux not 0), with the scales of the last drawing.
  int ValueToPixel(int flux, double v) const;
  // Draws one stored curve into its panel as a line through its steps;
  // nothing for an empty curve.
  void DrawCurve(CDC* dc, int flux, const std::vector<double>& values) const;
  // Draws the stored results on dc over the client rectangle, erasing
  // nothing: the panel frames, the run's labels, the current and the curves
  // that the model's reservoirs 0 and 1 show, the panel titles. Sets the
  // geometry, the ranges (fixed or scanned as the settings s choose) and the
  // scales first.
  void Draw(const RECT& client, CDC* dc, const Model& model, const Params& s);
  // Puts the stored results on the clipboard as a table of one line per
  // step: the time, then the shown values of each reservoir the model uses
  // now (0 for a value the store does not hold).
  void ExportToClipboard(const Model& model) const;

  // In order: dark blue, light blue, blue, dark green, light green, green
  // (3 pixels wide), black (3 wide), grey (2 wide).
  CPen Pens[8];
  // The stored run: its step, integration time and voltage (mV).
  double Dt = 0.0;
  double TotalTime = 0.0;
  double HoldingVoltage = 0.0;
  // Number of stored steps: the size of Current.
  int NPoints = 0;
  // Panel geometry, set by each drawing.
  int PanelWidth = 0;
  int PanelHeight = 0;
  int LeftMargin = 0;
  int Panel1Right = 0;
  int Panel2Left = 0;
  int Panel2Right = 0;
  int PanelTop = 0;
  int PanelBottom = 0;
  // Value ranges and pixels per unit of the last drawing: concentration,
  // current and flux, and per step.
  double CMin = 0.0;
  double CMax = 0.0;
  double FluxMin = 0.0;
  double FluxMax = 0.0;
  double CScale = 0.0;
  double FluxScale = 0.0;
  double XScale = 0.0;
  // Per reservoir, one value after each step of the run: inside and outside
  // concentration and the flux from inside to outside. Filled by a run,
  // emptied by Reset; empty for reservoirs that did not take part.
  std::vector<double> Inside[NRESERVOIRS];
  std::vector<double> Outside[NRESERVOIRS];
  std::vector<double> Flux[NRESERVOIRS];
  // The model current after each step; filled by a run, emptied by Reset.
  std::vector<double> Current;
  // The reservoir took part in the stored run; cleared by Reset.
  bool Used[NRESERVOIRS] = {};

 private:
  // The steps of Draw.
  void SetGeometry(const RECT& client);
  void DrawFrames(CDC* dc) const;
  void SetRanges(const Model& model, const Params& s);
  void DrawLabels(CDC* dc) const;
  void SetScales();
  void DrawCurves(CDC* dc, const Model& model);
};
