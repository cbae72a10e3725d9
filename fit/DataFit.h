#pragma once

#include "fit/EigenvalueWarning.h"

class ConditionTable;
class MeasuredData;
class Model;
class NewDataFile;
class Params;

// The fit of a model to the loaded measured data: the predictions of every
// file and the objective over them. The predictions return false when a
// model call failed (after its message), so that a fit does not accept the
// point. The data, the table and the settings outlive the fit.
class DataFit {
 public:
  DataFit(MeasuredData& data, ConditionTable& table, const Params& settings, EigenvalueWarning warn = {});

  // The predictions of all loaded data: of the exported-binary files from
  // the condition cells, of the new-format files sweep by sweep.
  bool Predict(Model& m);
  // The objective over the predictions in hand; sets every oocyte's scale,
  // the data sets of a condition other than 0 weighted by ScaleCond1.
  double ChiSquare();

  // Solves m once per cell of the condition table: the relaxation from the
  // start of the cell's test step. A failed model call shows a "Sorry" box.
  bool SaveConditionSolutions(Model& m);
  bool PredictOldData(Model& m);
  bool PredictNewData(Model& m);
  bool PredictNewDataTrace(Model& m, int condition, int i, NewDataFile& file);

 private:
  void WarnComplexEigenvalues(const Model& m) const;

  MeasuredData& data_;
  ConditionTable& table_;
  const Params& settings_;
  EigenvalueWarning warn_;
};
